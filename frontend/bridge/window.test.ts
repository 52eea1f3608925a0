import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { FakeHost } from "./fake";
import { CLOSE_REQUESTED_EVENT, Facility } from "./facilities";
import { setHost } from "./host";
import { onCloseRequested, setBeforeDestroy } from "./window";

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("close requests", () => {
  let fake: FakeHost;
  beforeEach(() => {
    fake = new FakeHost().on(Facility.windowListenClose, () => null).on(Facility.windowDestroy, () => null);
    setHost(fake);
  });
  afterEach(() => {
    setHost(undefined);
    setBeforeDestroy(async () => {});
  });

  it("asks the host to deliver close requests while a handler is registered, and stops after the last", async () => {
    const offA = await onCloseRequested(() => {});
    const offB = await onCloseRequested(() => {});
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
      offs.push(await onCloseRequested((event) => (refuse ? event.preventDefault() : undefined)));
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
    await expect(onCloseRequested(() => void ran++)).rejects.toBe("window not found");
    fake.emit(CLOSE_REQUESTED_EVENT);
    await settle();
    expect(ran).toBe(0);
    expect(fake.callsOf(Facility.windowDestroy)).toHaveLength(0);
    // A later registration asks the host again instead of trusting the failed one.
    fake.on(Facility.windowListenClose, () => null);
    const off = await onCloseRequested(() => {});
    expect(fake.callsOf(Facility.windowListenClose).filter((args) => args.listening)).toHaveLength(2);
    off();
  });

  it("waits for an asynchronous handler's decision", async () => {
    let decide!: (refuse: boolean) => void;
    const off = await onCloseRequested(async (event) => {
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

  it("a close that passes waits for the work set to run before the window goes; a refused one does not start it", async () => {
    let finish!: () => void;
    let started = 0;
    setBeforeDestroy(() => {
      started++;
      return new Promise<void>((resolve) => (finish = resolve));
    });
    let refuse = true;
    const off = await onCloseRequested((event) => (refuse ? event.preventDefault() : undefined));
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
});
