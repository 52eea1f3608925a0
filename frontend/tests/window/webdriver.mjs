// A minimal W3C WebDriver client over plain HTTP, for driving the installer's window through
// WebKitWebDriver. Only what the window tests use.
import { spawn } from "node:child_process";
import { setTimeout as sleep } from "node:timers/promises";

export class WebDriverError extends Error {}

/** Starts WebKitWebDriver on `port` with `env`; resolves once it answers. */
export async function startDriver(port, env) {
  const child = spawn("WebKitWebDriver", [`--port=${port}`], { env, stdio: ["ignore", "inherit", "inherit"] });
  const base = `http://127.0.0.1:${port}`;
  for (let attempt = 0; attempt < 100; attempt++) {
    if (child.exitCode !== null) throw new WebDriverError(`WebKitWebDriver exited with ${child.exitCode}`);
    try {
      const res = await fetch(`${base}/status`);
      if (res.ok) return { child, base };
    } catch {
      // not listening yet
    }
    await sleep(100);
  }
  child.kill();
  throw new WebDriverError("WebKitWebDriver did not start");
}

async function request(method, url, body) {
  const res = await fetch(url, {
    method,
    headers: body === undefined ? {} : { "content-type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = await res.json();
  if (!res.ok) throw new WebDriverError(`${method} ${url}: ${reply.value?.error} ${reply.value?.message ?? ""}`);
  return reply.value;
}

export class Session {
  constructor(base, id) {
    this.url = `${base}/session/${id}`;
  }

  /** Starts the application `binary` with `args` and opens a session on its window. */
  static async start(base, binary, args) {
    const value = await request("POST", `${base}/session`, {
      capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args } } },
    });
    const session = new Session(base, value.sessionId);
    await request("POST", `${session.url}/timeouts`, { script: 120000 });
    return session;
  }

  currentUrl() {
    return request("GET", `${this.url}/url`);
  }

  navigate(url) {
    return request("POST", `${this.url}/url`, { url });
  }

  /** Runs `script` (a function body) in the page and returns its value. */
  run(script, ...args) {
    return request("POST", `${this.url}/execute/sync`, { script, args });
  }

  /** Runs `script` with a completion callback as its last argument; returns what it passes. */
  runAsync(script, ...args) {
    return request("POST", `${this.url}/execute/async`, { script, args });
  }

  async end() {
    try {
      await request("DELETE", this.url);
    } catch {
      // the window may already be gone
    }
  }
}
