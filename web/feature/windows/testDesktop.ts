// A desktop of windows for the tests of this module: the fake host of one page, answering the
// window commands over a list of window labels it keeps, as the real host does.

import { FakeHost, HostFailure } from '../../platform/host/testing/fakeHost';

export interface TestDesktop {
  readonly host: FakeHost;
  /** Open windows, oldest first. */
  readonly labels: string[];
  /** Events this page sent, in order: [name, payload]. */
  readonly sent: [string, unknown][];
  /** Options of every created window. */
  readonly created: Record<string, unknown>[];
  /** Labels asked to close, in order. */
  readonly closeRequests: string[];
  readonly focused: string[];
}

/** `self` is this page's window; the others exist already. */
export function installTestDesktop(self = 'main', others: string[] = []): TestDesktop {
  const host = new FakeHost(self);
  const desktop: TestDesktop = { host, labels: [self, ...others], sent: [], created: [], closeRequests: [], focused: [] };
  const target = (args: Record<string, unknown>) => {
    const label = typeof args['label'] === 'string' ? args['label'] : self;
    if (!desktop.labels.includes(label)) throw new HostFailure(`window not found: ${label}`);
    return label;
  };
  // Asked to close, a window is still listed once (its page saves), then it is gone.
  const closing = new Set<string>();
  host
    .on('window.get_all_windows', () => {
      const listed = [...desktop.labels];
      desktop.labels.splice(0, desktop.labels.length, ...listed.filter((label) => !closing.has(label)));
      closing.clear();
      return listed;
    })
    .on('window.unminimize', (args) => {
      target(args);
      return null;
    })
    .on('window.set_focus', (args) => {
      desktop.focused.push(target(args));
      return null;
    })
    .on('window.close', (args) => {
      const label = target(args);
      desktop.closeRequests.push(label);
      closing.add(label);
      return null;
    })
    .on('window.destroy', (args) => {
      desktop.labels.splice(desktop.labels.indexOf(target(args)), 1);
      return null;
    })
    .on('webview.create_webview_window', (args) => {
      const options = args['options'] as Record<string, unknown>;
      const label = String(options['label']);
      if (desktop.labels.includes(label)) throw new HostFailure(`a window with label \`${label}\` already exists`);
      desktop.created.push(options);
      desktop.labels.push(label);
      return null;
    })
    .on('event.emit', (args) => {
      desktop.sent.push([String(args['event']), args['payload']]);
      return null;
    });
  return desktop;
}

/** The "window-presence" stages sent for a label's ref, in order. */
export function presenceStages(desktop: TestDesktop, id: string): string[] {
  return desktop.sent
    .filter(([name, payload]) => name === 'window-presence' && (payload as { ref: { id: string } }).ref.id === id)
    .map(([, payload]) => (payload as { stage: string }).stage);
}
