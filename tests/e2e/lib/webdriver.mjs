// A small W3C WebDriver client over HTTP, enough to drive the installer window through
// WebKitWebDriver: sessions, finding and clicking elements, reading text and running scripts.
const ELEMENT = "element-6066-11e4-a52e-4f735466cecf";

export class WebDriverError extends Error {
  constructor(status, body) {
    super(`WebDriver ${status}: ${body?.value?.error ?? ""} ${body?.value?.message ?? JSON.stringify(body)}`);
    this.code = body?.value?.error;
  }
}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: body === undefined ? {} : { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
    // No command of a test takes this long; a driver that stops answering fails the test instead.
    signal: AbortSignal.timeout(60000),
  });
  const text = await response.text();
  const json = text ? JSON.parse(text) : {};
  if (!response.ok) throw new WebDriverError(response.status, json);
  return json.value;
}

export async function sleep(ms) {
  await new Promise((resolve) => setTimeout(resolve, ms));
}

/** Polls `probe` until it returns something truthy; fails with `what` after `timeout` ms. */
export async function waitFor(what, probe, { timeout = 20000, interval = 100 } = {}) {
  const deadline = Date.now() + timeout;
  let lastError;
  for (;;) {
    try {
      const value = await probe();
      if (value) return value;
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out waiting for ${what}${lastError ? ` (last error: ${lastError.message})` : ""}`);
    }
    await sleep(interval);
  }
}

export class Element {
  constructor(session, id) {
    this.session = session;
    this.id = id;
  }
  click() {
    return this.session.call("POST", `/element/${this.id}/click`, {});
  }
  text() {
    return this.session.call("GET", `/element/${this.id}/text`);
  }
  displayed() {
    return this.session.call("GET", `/element/${this.id}/displayed`);
  }
}

export class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  static async create(base, capabilities) {
    const value = await call(base, "POST", "/session", { capabilities: { alwaysMatch: capabilities } });
    return new Session(base, value.sessionId);
  }

  call(method, path, body) {
    return call(this.base, method, `/session/${this.id}${path}`, body);
  }

  delete() {
    return call(this.base, "DELETE", `/session/${this.id}`);
  }

  async findAll(xpath) {
    const found = await this.call("POST", "/elements", { using: "xpath", value: xpath });
    return found.map((entry) => new Element(this, entry[ELEMENT]));
  }

  /** The first displayed element matching the XPath, or undefined. */
  async visible(xpath) {
    for (const element of await this.findAll(xpath)) {
      if (await element.displayed()) return element;
    }
    return undefined;
  }

  waitVisible(xpath, options) {
    return waitFor(`an element ${xpath}`, () => this.visible(xpath), options);
  }

  execute(script, args = []) {
    return this.call("POST", "/execute/sync", { script, args });
  }

  /** Runs `script` with a callback as its last argument; answers with what the callback is given. */
  executeAsync(script, args = []) {
    return this.call("POST", "/execute/async", { script, args });
  }

  /** Presses and releases each key in turn, as typed on the keyboard (values from KEYS or characters). */
  pressKeys(...keys) {
    const actions = keys.flatMap((value) => [{ type: "keyDown", value }, { type: "keyUp", value }]);
    return this.call("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions }] });
  }
}

/** WebDriver's codes of the keys the tests press. */
export const KEYS = { tab: "\uE004", enter: "\uE007", escape: "\uE00C", space: "\uE00D", down: "\uE015" };

/** XPath for an element of `tag` whose whole visible text is `text` (quotes allowed). */
export function byText(text, tag = "*") {
  const literal = text.includes("'") ? `concat('${text.split("'").join(`', "'", '`)}')` : `'${text}'`;
  return `//${tag}[normalize-space(.)=${literal}]`;
}
