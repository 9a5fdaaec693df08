// Events between windows, relayed by the host. The host delivers an event as a `kelpa:event` on
// the document, and only for names this window subscribed to with `event.listen`. The page keeps
// one host subscription per name however many handlers it has: `event.listen` goes out with the
// first handler and `event.unlisten` after the last one is gone.

import { invoke, pageCommands, parseJsonObject, type CommandArgs, type CommandSender } from './ipc';
import { isDesktopRuntime } from './runtime';

const HOST_EVENT = 'kelpa:event';

export type EventHandler<T = unknown> = (payload: T) => void;
export type Unlisten = () => void;

interface Channel {
  readonly handlers: Set<EventHandler>;
  /** The host answered `event.listen`: the last handler's removal sends `event.unlisten`. */
  active: boolean;
}

const channels = new Map<string, Channel>();
/** `event.unlisten` calls still on their way, by name; a new subscription waits for them. */
const unsubscribing = new Map<string, Promise<void>>();
let listening = false;

/**
 * Calls `handler` with the payload of every `name` event this window receives while the handler is
 * in. The host sends a name only to windows whose `event.listen` it has taken, so an event can come
 * before the page has the answer: it is delivered (a close request then is not lost). Answers at
 * once a function that removes the handler.
 * Outside the desktop host no event ever arrives and nothing is subscribed.
 */
export function listen<T = unknown>(name: string, handler: EventHandler<T>): Unlisten {
  if (!isDesktopRuntime()) return () => {};
  listenForEvents();

  // Each call is its own registration, even when the same function is passed twice.
  const entry: EventHandler = (payload) => handler(payload as T);
  let channel = channels.get(name);
  if (channel === undefined) {
    channel = { handlers: new Set(), active: false };
    channels.set(name, channel);
    subscribe(name, channel);
  }
  channel.handlers.add(entry);

  const owner = channel;
  return () => {
    if (!owner.handlers.delete(entry)) return;
    // While `event.listen` is still out, its answer decides what to do with an empty channel.
    if (owner.handlers.size === 0 && owner.active) close(name, owner);
  };
}

/** Sending events through the host that `host` reaches. */
export function eventSender(host: CommandSender) {
  return {
    /**
     * Sends `name` with `payload` to every window that listens for it, the sending one too unless
     * `exceptSender`.
     */
    async emit(name: string, payload?: unknown, options: { exceptSender?: boolean } = {}): Promise<void> {
      const args: CommandArgs = { event: name, payload: payload ?? null };
      if (options.exceptSender === true) args['exceptSender'] = true;
      await host.invoke('event.emit', args);
    },

    /** Sends `name` with `payload` to the window labelled `target`. */
    async emitTo(target: string, name: string, payload?: unknown): Promise<void> {
      await host.invoke('event.emit_to', { target, event: name, payload: payload ?? null });
    },
  };
}

export type EventSender = ReturnType<typeof eventSender>;

export const { emit, emitTo } = eventSender(pageCommands);

function subscribe(name: string, channel: Channel): void {
  const previous = unsubscribing.get(name);
  const send = () => invoke('event.listen', { event: name });
  (previous === undefined ? send() : previous.then(send)).then(
    () => {
      if (channel.handlers.size === 0) {
        close(name, channel);
      } else {
        channel.active = true;
      }
    },
    (err: unknown) => {
      // The handlers can never run; a later listen for the name tries again.
      if (channels.get(name) === channel) channels.delete(name);
      channel.handlers.clear();
      console.error(`[event] failed to listen for "${name}":`, err);
    },
  );
}

function close(name: string, channel: Channel): void {
  if (channels.get(name) === channel) channels.delete(name);
  channel.active = false;
  const done: Promise<void> = invoke('event.unlisten', { event: name }).then(
    () => {},
    (err: unknown) => console.error(`[event] failed to stop listening for "${name}":`, err),
  );
  unsubscribing.set(name, done);
  void done.then(() => {
    if (unsubscribing.get(name) === done) unsubscribing.delete(name);
  });
}

function listenForEvents(): void {
  if (listening) return;
  document.addEventListener(HOST_EVENT, onHostEvent);
  listening = true;
}

function onHostEvent(event: Event): void {
  const message = parseJsonObject((event as CustomEvent<unknown>).detail);
  if (message === null || typeof message['event'] !== 'string') return;
  const channel = channels.get(message['event']);
  if (channel === undefined) return;
  const payload = 'payload' in message ? message['payload'] : null;
  for (const handler of [...channel.handlers]) {
    // A handler removed by an earlier one in this round does not run.
    if (!channel.handlers.has(handler)) continue;
    try {
      handler(payload);
    } catch (err) {
      console.error(`[event] handler for "${message['event']}" failed:`, err);
    }
  }
}
