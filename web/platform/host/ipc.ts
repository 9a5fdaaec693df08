// Commands to the host. A request is a JSON text in the detail of a `kelpa:ipc` event on the
// document; the host answers each request exactly once with a `kelpa:ipc-reply` event whose JSON
// carries the request's id. JSON texts (not objects) cross the boundary because the host's side
// of the bridge lives in another script world.

import { PART_PREFIX, requestParts, requestText, type LongRequest } from './requestParts';
import { isDesktopRuntime } from './runtime';
import { nextTask } from '../idle/nextTask';

const IPC_REQUEST_EVENT = 'kelpa:ipc';
const IPC_REPLY_EVENT = 'kelpa:ipc-reply';

export const BROWSER_MODE_MESSAGE = 'host is not available in browser dev mode';

export type CommandArgs = Record<string, unknown>;

/** What sends host commands: this page's bridge (`pageCommands`), or another transport. */
export interface CommandSender {
  invoke<T = unknown>(cmd: string, args?: CommandArgs): Promise<T>;
}

/** A command the host answered with an error; `message` is exactly the host's text. */
export class HostError extends Error {
  override readonly name = 'HostError';
  readonly command: string;
  readonly hostMessage: string;

  constructor(command: string, hostMessage: string) {
    super(hostMessage);
    this.command = command;
    this.hostMessage = hostMessage;
  }
}

interface PendingCall {
  readonly cmd: string;
  readonly resolve: (value: unknown) => void;
  readonly reject: (error: Error) => void;
}

const pending = new Map<number, PendingCall>();
let lastId = 0;
let listening = false;

/**
 * Sends `cmd` with `args` to the host. Resolves with the host's value, rejects with a `HostError`
 * carrying the host's text. Never throws synchronously.
 */
export function invoke<T = unknown>(cmd: string, args: CommandArgs = {}): Promise<T> {
  if (!isDesktopRuntime()) return Promise.reject(new Error(BROWSER_MODE_MESSAGE));
  if (typeof args !== 'object' || args === null || Array.isArray(args)) {
    return Promise.reject(new TypeError(`${cmd}: arguments must be a JSON object`));
  }
  const id = ++lastId;
  let request: string | LongRequest;
  try {
    request = requestText(id, cmd, args);
  } catch (err) {
    return Promise.reject(new TypeError(`${cmd}: arguments are not JSON: ${String(err)}`));
  }
  listenForReplies();
  return new Promise<T>((resolve, reject) => {
    // Registered before dispatching: the host may answer inside the dispatch.
    pending.set(id, { cmd, resolve: resolve as (value: unknown) => void, reject });
    if (typeof request === 'string') send(() => dispatch(request));
    else send(() => sendInParts(id, cmd, request));
  });
}

function dispatch(text: string): void {
  document.dispatchEvent(new CustomEvent(IPC_REQUEST_EVENT, { detail: text }));
}

// The host runs a window's requests in the order they come; a request in parts comes when its
// last part does. So the requests made while one goes in parts wait, in their order, until it is out.
let sendingParts = false;
const held: (() => void)[] = [];

function send(start: () => void): void {
  if (sendingParts) held.push(start);
  else start();
}

function sendInParts(id: number, cmd: string, request: LongRequest): void {
  sendingParts = true;
  void postParts(id, cmd, request).finally(() => {
    sendingParts = false;
    while (!sendingParts && held.length > 0) held.shift()!();
  });
}

/**
 * Hands the request's parts to the host, each written and handed in a task of its own. A call
 * answered meanwhile (the first part refused as too large) sends no more of them.
 */
async function postParts(id: number, cmd: string, request: LongRequest): Promise<void> {
  try {
    const parts = requestParts(request);
    let current = parts.next();
    for (let index = 0; !current.done; index += 1) {
      if (!pending.has(id)) return;
      const next = parts.next();
      const head = { id, cmd, index, last: next.done === true, ...(index === 0 ? { length: request.minLength } : {}) };
      dispatch(`${PART_PREFIX}${JSON.stringify(head)}\n${current.value}`);
      current = next;
      if (!current.done) await nextTask();
    }
  } catch (err) {
    const call = pending.get(id);
    pending.delete(id);
    call?.reject(err instanceof Error ? err : new Error(String(err)));
  }
}

/** This page's bridge to the host. */
export const pageCommands: CommandSender = { invoke };

function listenForReplies(): void {
  if (listening) return;
  document.addEventListener(IPC_REPLY_EVENT, onReply);
  listening = true;
}

function onReply(event: Event): void {
  const reply = parseJsonObject((event as CustomEvent<unknown>).detail);
  if (reply === null) return;
  const id = reply['id'];
  if (typeof id !== 'number') return;
  const call = pending.get(id);
  if (call === undefined) return; // not ours, or answered already
  pending.delete(id);

  if (reply['ok'] === true) {
    call.resolve('value' in reply ? reply['value'] : null);
  } else if (reply['ok'] === false) {
    const error = reply['error'];
    call.reject(new HostError(call.cmd, typeof error === 'string' ? error : JSON.stringify(error ?? null)));
  } else {
    call.reject(new Error(`${call.cmd}: malformed reply from the host`));
  }
}

/** Parses a JSON text that must hold an object; anything else gives null. */
export function parseJsonObject(detail: unknown): Record<string, unknown> | null {
  if (typeof detail !== 'string') return null;
  let value: unknown;
  try {
    value = JSON.parse(detail);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  return value as Record<string, unknown>;
}
