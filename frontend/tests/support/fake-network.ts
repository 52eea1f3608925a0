// An in-memory network behind the fake host's HTTP facility, for engine and telemetry tests: routes
// by URL prefix, records every request, and words send failures as the host does.

import type { FakeHost } from "../../bridge/fake";
import type { HttpFetchAnswer, HttpFetchArgs } from "../../bridge/http";

export type Reply = HttpFetchAnswer | Promise<HttpFetchAnswer>;
export type RouteHandler = (request: HttpFetchArgs) => Reply;

const REASONS: Record<number, string> = {
  200: "OK",
  201: "Created",
  400: "Bad Request",
  404: "Not Found",
  405: "Method Not Allowed",
  500: "Internal Server Error",
  503: "Service Unavailable",
};

/** An answer of the HTTP facility; the final URL is filled in by the network. */
export function reply(status: number, body = "", headers: [string, string][] = []): HttpFetchAnswer {
  return { status, statusText: REASONS[status] ?? "", url: "", headers, body };
}

/** The host's text for a request that could not be sent. */
export const sendFailureText = (url: string) => `error sending request for url (${url})`;

/** A handler that fails like an unreachable server. */
export const unreachable: RouteHandler = (request) => {
  throw sendFailureText(request.url);
};

/** A handler that answers each call with the next entry; the last entry repeats. */
export function sequence(...steps: (HttpFetchAnswer | "unreachable")[]): RouteHandler {
  let index = 0;
  return (request) => {
    const step = steps[Math.min(index++, steps.length - 1)];
    return step === "unreachable" ? unreachable(request) : step;
  };
}

export class FakeNetwork {
  readonly requests: HttpFetchArgs[] = [];
  private readonly routes: { prefix: string; handler: RouteHandler }[] = [];

  constructor(host: FakeHost) {
    host.on("http.fetch", (args) => this.handle(args as unknown as HttpFetchArgs));
  }

  /** Answers URLs starting with `prefix`; a later route for the same prefix replaces the earlier one. */
  route(prefix: string, handler: RouteHandler | HttpFetchAnswer): this {
    const entry = { prefix, handler: typeof handler === "function" ? handler : () => handler };
    const index = this.routes.findIndex((r) => r.prefix === prefix);
    if (index >= 0) this.routes[index] = entry;
    else this.routes.push(entry);
    return this;
  }

  requestsTo(prefix: string): HttpFetchArgs[] {
    return this.requests.filter((r) => r.url.startsWith(prefix));
  }

  private async handle(request: HttpFetchArgs): Promise<HttpFetchAnswer> {
    this.requests.push(request);
    if (!/^https?:\/\//.test(request.url)) throw `builder error for url (${request.url})`;
    const route = this.routes
      .filter((r) => request.url.startsWith(r.prefix))
      .sort((a, b) => b.prefix.length - a.prefix.length)[0];
    if (!route) throw sendFailureText(request.url);
    const answer = await route.handler(request);
    return { ...answer, url: answer.url || request.url };
  }
}
