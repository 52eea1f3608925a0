// Load time makes the page's parts in a fixed order, so that the close policy and the step callback
// are in place before anything can happen: the engine, the analytics client, the test-mode state
// (reading its keys), the install state (registering its step callback with the engine), the quit state.
import { expect, it, vi } from "vitest";
import { TEST_MODE_KEY, TEST_SERVER_URL_KEY } from "../../engine";
import { installMemoryStorage } from "../../tests/support/fake-page";

it("makes the engine, the analytics client, then the test-mode, install and quit states", async () => {
  const made: string[] = [];
  vi.resetModules();
  const storage = installMemoryStorage();
  const getItem = storage.getItem.bind(storage);
  vi.spyOn(storage, "getItem").mockImplementation((key) => {
    if (key === TEST_MODE_KEY || key === TEST_SERVER_URL_KEY) made.push(`test-mode state reads ${key}`);
    return getItem(key);
  });
  vi.doMock("../../engine", async (importOriginal) => {
    const engine = await importOriginal<typeof import("../../engine")>();
    class RecordedEngine extends engine.InstallerEngine {
      constructor(...args: ConstructorParameters<typeof engine.InstallerEngine>) {
        super(...args);
        made.push("engine");
      }
      override setOnInstallerStep(...args: Parameters<InstanceType<typeof engine.InstallerEngine>["setOnInstallerStep"]>) {
        made.push("install state follows the engine");
        super.setOnInstallerStep(...args);
      }
    }
    return { ...engine, InstallerEngine: RecordedEngine };
  });
  vi.doMock("../../telemetry", async (importOriginal) => {
    const telemetry = await importOriginal<typeof import("../../telemetry")>();
    class RecordedTelemetry extends telemetry.Telemetry {
      constructor(...args: ConstructorParameters<typeof telemetry.Telemetry>) {
        super(...args);
        made.push("analytics client");
      }
    }
    return { ...telemetry, Telemetry: RecordedTelemetry };
  });
  vi.doMock("../state/quit-state", async (importOriginal) => {
    const quit = await importOriginal<typeof import("../state/quit-state")>();
    return {
      ...quit,
      // The state as the real module holds it once made (a copy taken now would stay empty).
      get useQuitState() {
        return quit.useQuitState;
      },
      createQuitState: () => {
        made.push("quit state");
        quit.createQuitState();
      },
    };
  });

  await import("./load");

  expect(made).toEqual([
    "engine",
    "analytics client",
    `test-mode state reads ${TEST_MODE_KEY}`,
    `test-mode state reads ${TEST_SERVER_URL_KEY}`,
    "install state follows the engine",
    "quit state",
  ]);
});
