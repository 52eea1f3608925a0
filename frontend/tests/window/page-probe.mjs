// Scripts the window tests run inside the installer's page. They speak the page/host protocol of
// frontend/bridge/webview.ts directly, because the page's own modules are not reachable from a
// WebDriver script.

/**
 * Installs window.__probe: calls with ids of its own, and a receiver that takes the probe's answers
 * and every host event and hands everything else on to the page's own receiver (also one the page
 * sets later), so the page keeps working while its close handling stays out of the test.
 */
function installProbe() {
  if (window.__probe) return true;
  const pending = new Map();
  const events = [];
  const channels = new Map(); // the probe's channels: id -> messages received
  let pageReceive = window.__hostReceive;
  let counter = 0;
  const route = (batch) => {
    const forward = [];
    for (const item of batch) {
      if (item.kind === "answer" && pending.has(item.id)) {
        const call = pending.get(item.id);
        pending.delete(item.id);
        if (item.ok) call.resolve(item.value);
        else call.reject(item.error);
      } else if (item.kind === "message" && channels.has(item.channel)) {
        channels.get(item.channel).push(item.message);
      } else if (item.kind === "event") {
        events.push(item.event);
      } else {
        forward.push(item);
      }
    }
    if (forward.length && pageReceive) pageReceive(forward);
  };
  Object.defineProperty(window, "__hostReceive", {
    configurable: true,
    get: () => route,
    set: (receive) => {
      pageReceive = receive;
    },
  });
  window.__probe = {
    events,
    // Ids far below the page's own (which start at a random base above 2^21).
    channel(id) {
      channels.set(id, []);
      return { ref: { __channel__: id }, messages: channels.get(id) };
    },
    call(cmd, args = {}) {
      const id = `probe-${++counter}`;
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        window.webkit.messageHandlers.host.postMessage(JSON.stringify({ id, cmd, args }));
      });
    },
    // Posts `text` as it is, for texts JSON.stringify cannot write; the answer to `id` settles it.
    raw(text, id) {
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject });
        window.webkit.messageHandlers.host.postMessage(text);
      });
    },
  };
  return true;
}

/** One call through the probe: {ok: true, value} or {ok: false, error}. */
function probeCall(cmd, args, done) {
  window.__probe.call(cmd, args).then(
    (value) => done({ ok: true, value }),
    (error) => done({ ok: false, error: String(error) }),
  );
}

/**
 * Posts a message text built by hand, as a hostile page can: "<lone>" in it stands for a lone
 * surrogate itself (U+DC00 in the string, which no WebDriver argument carries intact) and
 * "<escaped>" for its escape. Reports {ok: true, value} or {ok: false, error}, or {unanswered: true}
 * when no answer comes within `ms`.
 */
function probeRawCall(text, id, ms, done) {
  const timer = setTimeout(() => done({ unanswered: true }), ms);
  const settle = (result) => {
    clearTimeout(timer);
    done(result);
  };
  window.__probe.raw(text.replaceAll("<lone>", "\uDC00").replaceAll("<escaped>", "\\udc00"), id).then(
    (value) => settle({ ok: true, value }),
    (error) => settle({ ok: false, error: String(error) }),
  );
}

/** `count` calls in flight at once; reports how many answered and the first one out of order. */
function probeFlood(count, done) {
  const started = performance.now();
  const answers = [];
  const calls = [];
  for (let i = 0; i < count; i++)
    calls.push(window.__probe.call("path.join", { parts: ["/n", String(i)] }).then((v) => answers.push(v)));
  Promise.all(calls).then(
    () => {
      const firstOutOfOrder = answers.findIndex((v, i) => v !== `/n/${i}`);
      done({ answered: answers.length, firstOutOfOrder, ms: performance.now() - started });
    },
    (error) => done({ error: String(error) }),
  );
}

/**
 * Downloads `url` into `file` with a progress channel; reports the messages as they stood when the
 * answer came and whether any arrived after it. `ordered`: each message's progressTotal is the one
 * before plus its own progress; `perChunk`: the first one's progressTotal is its progress and none
 * carries more than one chunk of the HTTP client (16 KiB), so nothing was merged or dropped on the
 * way and the count is exactly the number of chunks.
 */
function probeDownload(url, file, done) {
  const { ref, messages } = window.__probe.channel(7);
  const started = performance.now();
  window.__probe.call("download", { url, filePath: file, headers: {}, noProxy: true, onProgress: ref }).then(
    (value) => {
      const atAnswer = messages.length;
      const ms = performance.now() - started;
      setTimeout(() => {
        let ordered = true;
        for (let i = 1; i < messages.length; i++)
          if (messages[i].progressTotal !== messages[i - 1].progressTotal + messages[i].progress) ordered = false;
        const last = messages[messages.length - 1] ?? {};
        const perChunk =
          messages.length > 0 && messages[0].progressTotal === messages[0].progress &&
          messages.every((message) => message.progress > 0 && message.progress <= 16384);
        done({ value, ms, atAnswer, afterAnswer: messages.length - atAnswer, ordered, perChunk, last: { progressTotal: last.progressTotal, total: last.total } });
      }, 300);
    },
    (error) => done({ error: String(error) }),
  );
}

/** Waits up to `ms` for the host event `name` to have reached the probe. */
function probeAwaitEvent(name, ms, done) {
  const until = Date.now() + ms;
  const poll = () => {
    if (window.__probe.events.includes(name)) done(true);
    else if (Date.now() > until) done(false);
    else setTimeout(poll, 20);
  };
  poll();
}

/** Names the start-up script added to the top window: its own names minus a fresh frame's. */
function injectedGlobals() {
  const frame = document.createElement("iframe");
  frame.srcdoc = "";
  document.body.appendChild(frame);
  const fresh = new Set(Object.getOwnPropertyNames(frame.contentWindow));
  // Frames appear as numbered entries of the window; the probe's own frame is not the script's doing.
  const added = Object.getOwnPropertyNames(window).filter((name) => !fresh.has(name) && !/^\d+$/.test(name));
  frame.remove();
  return added.sort();
}

/** Fetches same-origin paths and reports status and content type of each. */
function fetchAll(paths, done) {
  Promise.all(
    paths.map((path) =>
      fetch(path).then(
        (res) => ({ path, status: res.status, type: res.headers.get("content-type") }),
        (error) => ({ path, error: String(error) }),
      ),
    ),
  ).then(done);
}

// WebDriver runs a function body; these wrap each helper so that its arguments (and, for the
// asynchronous ones, the completion callback WebDriver appends) are passed through.
const body = (fn) => `return (${fn})(...arguments);`;
export const scripts = {
  installProbe: body(installProbe),
  call: body(probeCall),
  rawCall: body(probeRawCall),
  flood: body(probeFlood),
  awaitEvent: body(probeAwaitEvent),
  download: body(probeDownload),
  injectedGlobals: body(injectedGlobals),
  fetchAll: body(fetchAll),
};
