// A loopback HTTP server that records every request as it arrived (method, path, header lines in
// order, body bytes) and answers through a handler chosen by the test.

import { createServer, type IncomingMessage, type Server, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface RawRequest {
  method: string;
  path: string;
  /** Header lines as received: [name, value] in order, names as the client wrote them. */
  headers: [string, string][];
  body: Buffer;
}

export type Handler = (request: RawRequest, response: ServerResponse) => void;

export class RecordingServer {
  readonly requests: RawRequest[] = [];
  handler: Handler = (_, response) => response.writeHead(404).end();
  private readonly server: Server;

  constructor() {
    this.server = createServer((incoming: IncomingMessage, response) => {
      const chunks: Buffer[] = [];
      incoming.on("data", (chunk: Buffer) => chunks.push(chunk));
      incoming.on("end", () => {
        const headers: [string, string][] = [];
        for (let i = 0; i < incoming.rawHeaders.length; i += 2) headers.push([incoming.rawHeaders[i], incoming.rawHeaders[i + 1]]);
        const request = { method: incoming.method ?? "", path: incoming.url ?? "", headers, body: Buffer.concat(chunks) };
        this.requests.push(request);
        this.handler(request, response);
      });
    });
  }

  listen(port: number): Promise<void> {
    return new Promise((resolve, reject) => {
      this.server.once("error", reject);
      this.server.listen(port, "127.0.0.1", () => resolve());
    });
  }

  get port(): number {
    return (this.server.address() as AddressInfo).port;
  }

  close(): Promise<void> {
    this.server.closeAllConnections();
    return new Promise((resolve) => this.server.close(() => resolve()));
  }
}

/** The value of a header line, looked up without regard to case. */
export function header(request: RawRequest, name: string): string | undefined {
  return request.headers.find(([n]) => n.toLowerCase() === name.toLowerCase())?.[1];
}
