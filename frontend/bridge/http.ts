import { Facility } from "./facilities";
import { invoke } from "./host";

// The host's HTTP facility. The page cannot use its own fetch for the servers (CORS, system proxy),
// so every small request goes through the host.

export interface ProxyConfig {
  /** One proxy for every scheme; hosts in noProxy (comma separated, "host" or "host:port") go direct. */
  all: { url: string; noProxy?: string };
}

export interface HttpRequestOptions {
  method?: string;
  headers?: Record<string, string> | [string, string][];
  body?: string;
  proxy?: ProxyConfig;
  /** The host refuses a response whose body is longer than this many bytes. */
  maxBodySize?: number;
  signal?: AbortSignal;
}

/** Wire form of the "http.fetch" facility's arguments. */
export interface HttpFetchArgs {
  requestId: string;
  url: string;
  method: string;
  headers: [string, string][];
  body: string | null;
  proxy: ProxyConfig | null;
  maxBodySize?: number;
}

/** Wire form of the "http.fetch" facility's answer. */
export interface HttpFetchAnswer {
  status: number;
  statusText: string;
  url: string;
  headers: [string, string][];
  body: string;
}

export class ResponseHeaders {
  private readonly map = new Map<string, string>();
  constructor(entries: [string, string][]) {
    for (const [name, value] of entries) {
      const key = name.toLowerCase();
      const prior = this.map.get(key);
      this.map.set(key, prior === undefined ? value : `${prior}, ${value}`);
    }
  }
  get(name: string): string | null {
    return this.map.get(name.toLowerCase()) ?? null;
  }
  has(name: string): boolean {
    return this.map.has(name.toLowerCase());
  }
}

export class HttpResponse {
  readonly ok: boolean;
  readonly headers: ResponseHeaders;
  constructor(private readonly answer: HttpFetchAnswer) {
    this.ok = answer.status >= 200 && answer.status <= 299;
    this.headers = new ResponseHeaders(answer.headers);
  }
  get status() {
    return this.answer.status;
  }
  get statusText() {
    return this.answer.statusText;
  }
  get url() {
    return this.answer.url;
  }
  async text(): Promise<string> {
    return this.answer.body;
  }
}

let requestCounter = 0;

function headerList(headers: HttpRequestOptions["headers"]): [string, string][] {
  if (!headers) return [];
  return Array.isArray(headers) ? headers.map(([k, v]) => [k, v]) : Object.entries(headers);
}

/** Sends one request through the host; an HTTP error status is a response, not a failure. */
export async function fetch(url: string, options: HttpRequestOptions = {}): Promise<HttpResponse> {
  const requestId = `r${Date.now().toString(36)}-${++requestCounter}`;
  const args: HttpFetchArgs = {
    requestId,
    url,
    method: (options.method ?? "GET").toUpperCase(),
    headers: headerList(options.headers),
    body: options.body ?? null,
    proxy: options.proxy ?? null,
  };
  if (options.maxBodySize !== undefined) args.maxBodySize = options.maxBodySize;
  const onAbort = () => void invoke(Facility.httpCancel, { requestId }).catch(() => {});
  options.signal?.addEventListener("abort", onAbort, { once: true });
  try {
    const answer = await invoke<HttpFetchAnswer>(Facility.httpFetch, args as unknown as Record<string, unknown>);
    return new HttpResponse(answer);
  } finally {
    options.signal?.removeEventListener("abort", onAbort);
  }
}
