import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FakeHost } from "./fake";
import { CLOSE_REQUESTED_EVENT, Facility } from "./facilities";
import { setHost } from "./host";
import { CloseRequests } from "./window";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("close requests", () => {
  let fake: FakeHost;
  let requests: CloseRequests;
  beforeEach(() => {
    fake = new FakeHost().on(Facility.windowListenClose, () => null).on(Facility.windowDestroy, () => null);
    setHost(fake);
    requests = new CloseRequests();
  });
  afterEach(() => setHost(undefined));

  it("asks the host to deliver close requests while a handler is registered, and stops after the last", async () => {
    const offA = await requests.onCloseRequested(() => {});
    const offB = await requests.onCloseRequested(() => {});
    offA();
    expect(fake.callsOf(Facility.windowListenClose)).toEqual([{ listening: true }]);
    offB();
    expect(fake.callsOf(Facility.windowListenClose)).toEqual([{ listening: true }, { listening: false }]);
  });

  it.each([
    { name: "every handler refuses", refusals: [true, true], destroys: 0 },
    { name: "one of two lets it through", refusals: [true, false], destroys: 1 },
    { name: "both let it through", refusals: [false, false], destroys: 2 },
  ])("$name: the window is destroyed by each handler that lets the close through", async ({ refusals, destroys }) => {
    const offs = [];
    for (const refuse of refusals)
      offs.push(await requests.onCloseRequested((event) => (refuse ? event.preventDefault() : undefined)));
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(destroys);
    offs.forEach((off) => off());
  });

  it("a registration the host refuses leaves no handler behind", async () => {
    fake.on(Facility.windowListenClose, ({ listening }) => {
      if (listening) throw "window not found";
      return null;
    });
    let ran = 0;
    await expect(requests.onCloseRequested(() => void ran++)).rejects.toBe("window not found");
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(ran).toBe(0);
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(0);
    // A later registration asks the host again instead of trusting the failed one.
    fake.on(Facility.windowListenClose, () => null);
    const off = await requests.onCloseRequested(() => {});
    expect(fake.callsOf(Facility.windowListenClose).filter((args) => args.listening)).toHaveLength(2);
    off();
  });

  it("waits for an asynchronous handler's decision", async () => {
    let decide!: (refuse: boolean) => void;
    const off = await requests.onCloseRequested(async (event) => {
      if (await new Promise<boolean>((resolve) => (decide = resolve))) event.preventDefault();
    });
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(0);
    decide(false);
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(1);
    off();
  });

  it("a close that passes waits for the work it was given before the window goes; a refused one does not start it", async () => {
    let finish!: () => void;
    let started = 0;
    requests = new CloseRequests({
      beforeDestroy: () => {
        started++;
        return new Promise<void>((resolve) => (finish = resolve));
      },
    });
    let refuse = true;
    const off = await requests.onCloseRequested((event) => (refuse ? event.preventDefault() : undefined));
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(started).toBe(0);
    refuse = false;
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(started).toBe(1);
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(0);
    finish();
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(1);
    off();
  });

  it("every handler that lets a close through waits for that work, not only the one that brought it", async () => {
    let finish!: () => void;
    const work = new Promise<void>((resolve) => (finish = resolve));
    requests = new CloseRequests({ beforeDestroy: () => work });
    const offPolicy = await requests.onCloseRequested(() => {});
    const offScreen = await requests.onCloseRequested(async () => {});
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(0);
    finish();
    await settle();
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(2);
    offPolicy();
    offScreen();
  });

  it("two sets of close requests keep their handlers apart", async () => {
    const other = new CloseRequests();
    let ran = 0;
    const off = await other.onCloseRequested(() => void ran++);
    off();
    const offMine = await requests.onCloseRequested((event) => event.preventDefault());
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(ran).toBe(0);
    offMine();
  });
});
