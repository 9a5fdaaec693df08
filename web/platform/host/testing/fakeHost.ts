// A stand-in for the desktop host on a jsdom document, for tests of the page-side client. It
// speaks the same wire protocol: it reads `kelpa:ipc` requests, answers each one once with a
// `kelpa:ipc-reply`, keeps this window's event subscriptions and delivers `kelpa:event`s only
// for subscribed names.

export interface HostRequest {
  readonly id: number;
  readonly cmd: string;
  readonly args: Record<string, unknown>;
}

/** Thrown by a command handler to make the host answer with an error text. */
export class HostFailure extends Error {}

export type CommandHandler = (args: Record<string, unknown>) => unknown;

/** Answers and event deliveries the fake hosts have put off to a later task and not made yet. */
let due = 0;

function later(run: () => void): void {
  due += 1;
  setTimeout(() => {
    due -= 1;
    run();
  }, 0);
}

export class FakeHost {
  /** Every request received, in order. */
  readonly requests: HostRequest[] = [];
  /** Event names this window listens for, as the host sees it. */
  readonly subscriptions = new Set<string>();
  /** Answer inside the request's dispatch instead of in a later task. */
  answerSynchronously = false;

  private readonly handlers = new Map<string, CommandHandler>();
  private readonly holding = new Set<string>();
  private readonly held: HostRequest[] = [];
  private readonly onRequest = (event: Event) => this.receive(event);

  constructor(readonly windowLabel = 'main') {
    window.__KELPA__ = Object.freeze({ windowLabel, platform: 'linux' as const });
    document.addEventListener('kelpa:ipc', this.onRequest);
  }

  uninstall(): void {
    document.removeEventListener('kelpa:ipc', this.onRequest);
    delete window.__KELPA__;
  }

  /** Answers `cmd` with what `handler` returns, or with the text of a thrown `HostFailure`. */
  on(cmd: string, handler: CommandHandler): this {
    this.handlers.set(cmd, handler);
    return this;
  }

  /** Keeps requests for `cmd` unanswered until `release`. */
  hold(cmd: string): this {
    this.holding.add(cmd);
    return this;
  }

  /** Answers the held requests (all, or those for `cmd`) in the given order, or in arrival order. */
  release(cmd?: string, order: (requests: HostRequest[]) => HostRequest[] = (r) => r): void {
    if (cmd !== undefined) this.holding.delete(cmd);
    else this.holding.clear();
    const due = this.held.filter((r) => cmd === undefined || r.cmd === cmd);
    for (const r of due) this.held.splice(this.held.indexOf(r), 1);
    for (const r of order(due)) this.answer(r);
  }

  /** The commands received, with the event name where there is one: "event.listen a". */
  log(): string[] {
    return this.requests.map((r) => (typeof r.args['event'] === 'string' ? `${r.cmd} ${r.args['event']}` : r.cmd));
  }

  /** Host side of an event: reaches the page only if it subscribed to `name`. */
  deliver(name: string, payload: unknown): void {
    if (this.subscriptions.has(name)) dispatchEventMessage({ event: name, payload });
  }

  /** Puts a raw reply text on the document, as a misbehaving host would. */
  sendRawReply(detail: unknown): void {
    document.dispatchEvent(new CustomEvent('kelpa:ipc-reply', { detail }));
  }

  private receive(event: Event): void {
    const request = JSON.parse((event as CustomEvent<string>).detail) as HostRequest;
    this.requests.push(request);
    if (this.holding.has(request.cmd)) {
      this.held.push(request);
    } else if (this.answerSynchronously) {
      this.answer(request);
    } else {
      later(() => this.answer(request));
    }
  }

  private answer(request: HostRequest): void {
    let reply: object;
    try {
      reply = { id: request.id, ok: true, value: this.run(request) ?? null };
    } catch (err) {
      if (!(err instanceof HostFailure)) throw err;
      reply = { id: request.id, ok: false, error: err.message };
    }
    this.sendRawReply(JSON.stringify(reply));
  }

  private run({ cmd, args }: HostRequest): unknown {
    const handler = this.handlers.get(cmd);
    if (handler !== undefined) return handler(args);
    const name = String(args['event']);
    switch (cmd) {
      case 'event.listen':
        this.subscriptions.add(name);
        return null;
      case 'event.unlisten':
        this.subscriptions.delete(name);
        return null;
      case 'event.emit':
        // The page is the only window: an event for the other windows reaches nobody.
        if (args['exceptSender'] !== true) later(() => this.deliver(name, args['payload']));
        return null;
      case 'event.emit_to':
        if (args['target'] === this.windowLabel) later(() => this.deliver(name, args['payload']));
        return null;
      default:
        throw new HostFailure(`unknown command: ${cmd}`);
    }
  }
}

export function dispatchEventMessage(message: unknown): void {
  document.dispatchEvent(new CustomEvent('kelpa:event', { detail: JSON.stringify(message) }));
}

/**
 * Waits until the fake hosts have made every answer and delivery they put off, and the page has
 * run what they set going as far as its next request (held requests wait for their release).
 */
export async function settle(): Promise<void> {
  do await new Promise((resolve) => setTimeout(resolve, 0));
  while (due > 0);
}
