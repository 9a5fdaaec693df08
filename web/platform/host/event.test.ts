// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type * as HostClient from './index';
import { dispatchEventMessage, FakeHost, HostFailure, settle } from './testing/fakeHost';

type Client = typeof HostClient;

let client: Client;
let host: FakeHost;

beforeEach(async () => {
  vi.resetModules();
  client = await import('./index');
  host = new FakeHost('main');
});

afterEach(() => {
  host.uninstall();
  vi.restoreAllMocks();
});

describe('listen', () => {
  it('runs handlers for an event the host sends before its answer to the subscription reached the page', async () => {
    host.hold('event.listen');
    const handler = vi.fn();
    client.listen('window:close-requested', handler);
    expect(host.log()).toEqual(['event.listen window:close-requested']);

    // The host has taken the listen and sends the event; its answer is still on the way.
    dispatchEventMessage({ event: 'window:close-requested', payload: 'early' });
    host.release('event.listen');
    await settle();
    host.deliver('window:close-requested', { ids: [1, 2], sourceWindowLabel: 'note-7' });

    expect(handler.mock.calls).toEqual([['early'], [{ ids: [1, 2], sourceWindowLabel: 'note-7' }]]);
  });

  it('keeps one host subscription per name while any handler is left', async () => {
    const first = vi.fn();
    const second = vi.fn();
    const other = vi.fn();
    const unlistenFirst = client.listen('tags-changed', first);
    const unlistenSecond = client.listen('tags-changed', second);
    const unlistenOther = client.listen('tasks-changed', other);
    await settle();
    expect(host.log()).toEqual(['event.listen tags-changed', 'event.listen tasks-changed']);

    host.deliver('tags-changed', 1);
    unlistenFirst();
    unlistenFirst(); // a second call changes nothing
    await settle();
    expect(host.log()).toHaveLength(2);
    host.deliver('tags-changed', 2);

    unlistenSecond();
    await settle();
    expect(host.log().slice(2)).toEqual(['event.unlisten tags-changed']);
    dispatchEventMessage({ event: 'tags-changed', payload: 3 }); // arrives after the unlisten

    expect(first.mock.calls).toEqual([[1]]);
    expect(second.mock.calls).toEqual([[1], [2]]);
    expect(other).not.toHaveBeenCalled();
    unlistenOther();
  });

  it('registers the same function twice as two handlers', async () => {
    const handler = vi.fn();
    const unlistenA = client.listen('tick', handler);
    client.listen('tick', handler);
    await settle();
    host.deliver('tick', 'a');
    unlistenA();
    host.deliver('tick', 'b');
    expect(handler.mock.calls).toEqual([['a'], ['a'], ['b']]);
  });

  it('cancels a subscription removed before it became active', async () => {
    host.hold('event.listen');
    const handler = vi.fn();
    const unlisten = client.listen('quick-note', handler);
    unlisten();
    host.release('event.listen');
    await settle();

    expect(host.log()).toEqual(['event.listen quick-note', 'event.unlisten quick-note']);
    expect(host.subscriptions.size).toBe(0);
    dispatchEventMessage({ event: 'quick-note', payload: null });
    expect(handler).not.toHaveBeenCalled();
  });

  it('reuses a pending subscription for a handler added after the earlier one was removed', async () => {
    host.hold('event.listen');
    const gone = vi.fn();
    const kept = vi.fn();
    client.listen('capture-saved', gone)();
    client.listen('capture-saved', kept);
    host.release('event.listen');
    await settle();
    host.deliver('capture-saved', 'x');

    expect(host.log()).toEqual(['event.listen capture-saved']);
    expect(gone).not.toHaveBeenCalled();
    expect(kept.mock.calls).toEqual([['x']]);
  });

  it('subscribes again only after the previous unsubscription was answered', async () => {
    const unlisten = client.listen('app-exit', () => {});
    await settle();
    host.hold('event.unlisten');
    unlisten();
    const handler = vi.fn();
    client.listen('app-exit', handler);
    await settle();
    expect(host.log()).toEqual(['event.listen app-exit', 'event.unlisten app-exit']);

    host.release('event.unlisten');
    await settle();
    expect(host.log()).toEqual(['event.listen app-exit', 'event.unlisten app-exit', 'event.listen app-exit']);
    host.deliver('app-exit', true);
    expect(handler.mock.calls).toEqual([[true]]);
  });

  it('reports a refused subscription and tries again on the next listen', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    host.on('event.listen', () => {
      throw new HostFailure('event not allowed');
    });
    const refused = vi.fn();
    const unlisten = client.listen('secret', refused);
    await settle();
    expect(logged).toHaveBeenCalledWith(
      '[event] failed to listen for "secret":',
      expect.objectContaining({ message: 'event not allowed' }),
    );
    dispatchEventMessage({ event: 'secret', payload: 1 });
    unlisten();
    await settle();
    expect(host.log()).toEqual(['event.listen secret']); // nothing to unsubscribe

    host.on('event.listen', (args) => {
      host.subscriptions.add(String(args['event']));
      return null;
    });
    const accepted = vi.fn();
    client.listen('secret', accepted);
    await settle();
    host.deliver('secret', 2);
    expect(host.log()).toEqual(['event.listen secret', 'event.listen secret']);
    expect(refused).not.toHaveBeenCalled();
    expect(accepted.mock.calls).toEqual([[2]]);
  });

  it('keeps calling the other handlers when one throws', async () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    const after = vi.fn();
    client.listen('window-focus', () => {
      throw new Error('boom');
    });
    client.listen('window-focus', after);
    await settle();
    host.deliver('window-focus', 'main');
    expect(after.mock.calls).toEqual([['main']]);
    expect(logged).toHaveBeenCalledWith('[event] handler for "window-focus" failed:', expect.objectContaining({ message: 'boom' }));
  });

  it('skips a handler that an earlier handler removed during the same event', async () => {
    const late = vi.fn();
    client.listen('entity-return', () => unlistenLate());
    const unlistenLate = client.listen('entity-return', late);
    await settle();
    host.deliver('entity-return', 1);
    expect(late).not.toHaveBeenCalled();
  });

  it('ignores event messages it cannot read', async () => {
    const handler = vi.fn();
    client.listen('x', handler);
    await settle();
    for (const detail of ['not json', JSON.stringify({ payload: 1 }), JSON.stringify({ event: 5 }), { event: 'x' }]) {
      document.dispatchEvent(new CustomEvent('kelpa:event', { detail }));
    }
    dispatchEventMessage({ event: 'x' });
    expect(handler.mock.calls).toEqual([[null]]);
  });
});

describe('emit', () => {
  it('broadcasts through the host, this window included', async () => {
    const handler = vi.fn();
    client.listen('notes-changed', handler);
    await settle();
    await expect(client.emit('notes-changed', { ids: [3] })).resolves.toBeUndefined();
    await settle();
    expect(host.requests.at(-1)?.args).toEqual({ event: 'notes-changed', payload: { ids: [3] } });
    expect(handler.mock.calls).toEqual([[{ ids: [3] }]]);
  });

  it('leaves this window out when asked', async () => {
    const handler = vi.fn();
    client.listen('notes-changed', handler);
    await settle();
    await client.emit('notes-changed', { ids: [4] }, { exceptSender: true });
    await settle();
    expect(host.requests.at(-1)?.args).toEqual({ event: 'notes-changed', payload: { ids: [4] }, exceptSender: true });
    expect(handler).not.toHaveBeenCalled();
  });

  it('sends to one window by label', async () => {
    await expect(client.emitTo('note-9', 'activate-main-tab', { id: 9 })).resolves.toBeUndefined();
    await client.emitTo('note-9', 'no-payload');
    expect(host.requests.map((r) => [r.cmd, r.args])).toEqual([
      ['event.emit_to', { target: 'note-9', event: 'activate-main-tab', payload: { id: 9 } }],
      ['event.emit_to', { target: 'note-9', event: 'no-payload', payload: null }],
    ]);
  });

  it.each([
    ['emit', () => client.emit('e', 1), 'event.emit'],
    ['emitTo', () => client.emitTo('nowhere', 'e', 1), 'event.emit_to'],
  ] as const)('%s rejects with the host error text', async (_, send, cmd) => {
    host.on(cmd, () => {
      throw new HostFailure('window not found: nowhere');
    });
    await expect(send()).rejects.toMatchObject({ message: 'window not found: nowhere', command: cmd });
  });
});
