// How a page reaches the desktop host: commands with one answer each, events by name, and the
// label of the page's window. `pageTransport` is this page's own bridge; the platform adapter
// takes a transport, so the data-layer tests run the same adapter over a test host.

import { listen, type EventHandler, type Unlisten } from './event';
import { invoke, type CommandSender } from './ipc';
import { currentWindowLabel } from './runtime';

export interface HostTransport extends CommandSender {
  /** The label of the page's window, or null outside the desktop host. */
  windowLabel(): string | null;
  /**
   * Calls `handler` with the payload of every `name` event the window receives. Answers the
   * remover at once; the subscription becomes active a moment later.
   */
  listen(name: string, handler: EventHandler): Unlisten;
}

export const pageTransport: HostTransport = { invoke, listen, windowLabel: currentWindowLabel };
