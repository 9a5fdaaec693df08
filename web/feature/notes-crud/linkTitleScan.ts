// Finding the link titles of a body before it is saved. Parsing a long body takes the page's main
// thread for hundreds of milliseconds (a whole markdown parse to leave out code), so a long body is
// scanned in a worker while the editor keeps taking keys; a short one, a page without workers, or
// any page after its worker failed scans here. Either way the answer is the same.

import { distinctLinkTitles } from '../../domain/markdown';

/** Bodies at least this long are scanned in the worker; shorter ones parse in a few milliseconds. */
const WORKER_FROM_LENGTH = 16_384;

/** What the scanner needs of a worker. */
export interface ScanWorker {
  postMessage(message: { id: number; body: string }): void;
  addEventListener(type: 'message', listener: (event: { data: unknown }) => void): void;
  addEventListener(type: 'error' | 'messageerror', listener: () => void): void;
  terminate(): void;
}

export type LinkTitleScan = (body: string) => Promise<string[]>;

interface Waiting {
  readonly body: string;
  readonly resolve: (titles: string[]) => void;
  readonly reject: (err: unknown) => void;
}

function scanHere(body: string): Promise<string[]> {
  try {
    return Promise.resolve(distinctLinkTitles(body));
  } catch (err) {
    return Promise.reject(err instanceof Error ? err : new Error(String(err)));
  }
}

function isTextList(value: unknown): value is string[] {
  return Array.isArray(value) && value.every((item) => typeof item === 'string');
}

/**
 * A scan that hands long bodies to the worker `makeWorker` makes (on first need). When the worker
 * cannot be made, reports an error or answers something unreadable, it is dropped: the bodies it
 * held and every later one are scanned here.
 */
export function createLinkTitleScan(makeWorker: (() => ScanWorker) | null): LinkTitleScan {
  let worker: ScanWorker | null = null;
  let failed = makeWorker === null;
  let nextId = 1;
  const waiting = new Map<number, Waiting>();

  const fail = () => {
    failed = true;
    worker?.terminate();
    worker = null;
    const held = [...waiting.values()];
    waiting.clear();
    for (const request of held) scanHere(request.body).then(request.resolve, request.reject);
  };

  const answer = (data: unknown) => {
    const reply = (typeof data === 'object' && data !== null ? data : {}) as Record<string, unknown>;
    const id = reply['id'];
    const request = typeof id === 'number' ? waiting.get(id) : undefined;
    if (request === undefined) {
      fail();
      return;
    }
    waiting.delete(id as number);
    const titles = reply['titles'];
    // A scan that threw in the worker is tried here, where its error reaches the save.
    if (isTextList(titles)) request.resolve(titles);
    else scanHere(request.body).then(request.resolve, request.reject);
  };

  const started = (): ScanWorker | null => {
    if (worker !== null || failed || makeWorker === null) return worker;
    try {
      const made = makeWorker();
      made.addEventListener('message', (event) => answer(event.data));
      made.addEventListener('error', fail);
      made.addEventListener('messageerror', fail);
      worker = made;
    } catch {
      failed = true;
    }
    return worker;
  };

  return (body) => {
    const scanner = body.length >= WORKER_FROM_LENGTH ? started() : null;
    if (scanner === null) return scanHere(body);
    return new Promise<string[]>((resolve, reject) => {
      const id = nextId;
      nextId += 1;
      waiting.set(id, { body, resolve, reject });
      try {
        scanner.postMessage({ id, body });
      } catch {
        fail();
      }
    });
  };
}

function pageWorker(): ScanWorker {
  return new Worker(new URL('./linkTitleScan.worker.ts', import.meta.url), { type: 'module' });
}

/** The distinct canonical link titles of a body, outside code, in order of first occurrence. */
export const scanLinkTitles: LinkTitleScan = createLinkTitleScan(typeof Worker === 'undefined' ? null : pageWorker);

/** A body long enough for the worker, with the kinds of links a scan looks for (in text and in code). */
const WARM_SAMPLE = '# Warm\n[[First]] and [[Second|shown]], `[[in code]]`\n\n```\n[[fenced]]\n```\n'.repeat(
  Math.ceil(WORKER_FROM_LENGTH / 60),
);

/**
 * Scans a sample once in the worker and once here, so that the first save of a note finds the
 * worker started, its module loaded and both scans' code compiled instead of doing all that while
 * the user types. Never rejects.
 */
export async function warmLinkTitleScan(scan: LinkTitleScan = scanLinkTitles): Promise<void> {
  await Promise.all([scan(WARM_SAMPLE), scan(WARM_SAMPLE.slice(0, 200))]).catch(() => undefined);
}
