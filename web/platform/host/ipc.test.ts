// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type * as HostClient from './index';
import { FakeHost, HostFailure, settle } from './testing/fakeHost';

type Client = typeof HostClient;

let client: Client;
let host: FakeHost | undefined;

beforeEach(async () => {
  vi.resetModules();
  client = await import('./index');
});

afterEach(() => {
  host?.uninstall();
  host = undefined;
  vi.restoreAllMocks();
});

function startHost(label = 'main'): FakeHost {
  host = new FakeHost(label);
  return host;
}

describe('runtime', () => {
  it('knows the window label the host injected', () => {
    startHost('note-42');
    expect(client.isDesktopRuntime()).toBe(true);
    expect(client.currentWindowLabel()).toBe('note-42');
  });
});

describe('invoke', () => {
  it('sends one request per call with a fresh positive id, the command and its arguments', async () => {
    const h = startHost().on('echo', (args) => args);
    await client.invoke('echo');
    await client.invoke('echo', { path: '/tmp/a', n: 1 });
    expect(h.requests).toEqual([
      { id: expect.any(Number), cmd: 'echo', args: {} },
      { id: expect.any(Number), cmd: 'echo', args: { path: '/tmp/a', n: 1 } },
    ]);
    const [a, b] = h.requests.map((r) => r.id);
    expect(a).toBeGreaterThan(0);
    expect(b).not.toBe(a);
  });

  it('gives each concurrent call its own answer whatever order the replies come in', async () => {
    const h = startHost()
      .on('square', (args) => (args['n'] as number) ** 2)
      .hold('square');
    const calls = Array.from({ length: 20 }, (_, n) => client.invoke<number>('square', { n }));
    expect(new Set(h.requests.map((r) => r.id)).size).toBe(20);

    // Answer in an interleaved order: odd positions backwards, then even ones.
    h.release('square', (requests) => [...requests.filter((_, i) => i % 2 === 1).reverse(), ...requests.filter((_, i) => i % 2 === 0)]);
    expect(await Promise.all(calls)).toEqual(Array.from({ length: 20 }, (_, n) => n * n));
  });

  it('accepts a reply given inside the request dispatch', async () => {
    const h = startHost().on('now', () => 'answered');
    h.answerSynchronously = true;
    await expect(client.invoke('now')).resolves.toBe('answered');
  });

  it.each([
    ['null', null],
    ['false', false],
    ['zero', 0],
    ['empty text', ''],
    ['a nested object', { rows: [{ id: 1, title: 'Ä "b"' }], next: null }],
  ])('resolves with the value as sent: %s', async (_, value) => {
    startHost().on('get', () => value);
    await expect(client.invoke('get')).resolves.toEqual(value);
  });

  it('resolves with null when a success reply carries no value', async () => {
    const h = startHost().hold('bare');
    const call = client.invoke('bare');
    h.sendRawReply(JSON.stringify({ id: h.requests[0]!.id, ok: true }));
    await expect(call).resolves.toBeNull();
  });

  it.each([
    'invalid args',
    'no such table: notes',
    'text with "quotes", \\ backslash, tabs\tand ünïcödé — dashes',
    '  leading and trailing spaces  ',
    '',
  ])('rejects with the host error text exactly: %j', async (text) => {
    startHost().on('fail', () => {
      throw new HostFailure(text);
    });
    const error = await client.invoke('fail').catch((e: unknown) => e);
    expect(error).toBeInstanceOf(client.HostError);
    expect(error).toBeInstanceOf(Error);
    expect(error).toMatchObject({ message: text, hostMessage: text, command: 'fail' });
  });

  it('ignores replies that are not for a waiting call, and answers each call once', async () => {
    const h = startHost()
      .on('slow', () => 'right')
      .hold('slow');
    const call = client.invoke('slow');
    const id = h.requests[0]!.id;
    for (const detail of [
      'not json',
      { id, ok: true, value: 'object detail' },
      JSON.stringify([id, true]),
      JSON.stringify({ id: id + 1000, ok: true, value: 'unknown id' }),
      JSON.stringify({ id: String(id), ok: true, value: 'id as text' }),
    ]) {
      h.sendRawReply(detail);
    }
    h.release('slow');
    await expect(call).resolves.toBe('right');

    // A second reply for an answered id changes nothing and breaks nothing.
    h.sendRawReply(JSON.stringify({ id, ok: false, error: 'late duplicate' }));
    h.on('next', () => 'fine');
    await expect(client.invoke('next')).resolves.toBe('fine');
  });

  it('rejects rather than waits forever when the reply for a call is malformed', async () => {
    const h = startHost().hold('odd');
    const call = client.invoke('odd');
    h.sendRawReply(JSON.stringify({ id: h.requests[0]!.id, value: 1 }));
    await expect(call).rejects.toThrow('odd: malformed reply from the host');
  });

  it.each([
    ['a bigint', () => ({ n: 1n })],
    [
      'a cycle',
      () => {
        const args: Record<string, unknown> = {};
        args['self'] = args;
        return args;
      },
    ],
  ])('rejects arguments that are not JSON (%s) without sending anything', async (_, makeArgs) => {
    const h = startHost();
    await expect(client.invoke('x', makeArgs())).rejects.toThrow(/x: arguments are not JSON/);
    expect(h.requests).toEqual([]);
  });

  it('rejects arguments that are not an object', async () => {
    const h = startHost();
    const args = [1, 2] as unknown as Record<string, unknown>;
    await expect(client.invoke('x', args)).rejects.toThrow('x: arguments must be a JSON object');
    expect(h.requests).toEqual([]);
  });
});

describe('in a plain browser', () => {
  it('has no host: commands and emits reject, listen subscribes nothing', async () => {
    const sent = vi.fn();
    document.addEventListener('kelpa:ipc', sent);
    try {
      expect(client.isDesktopRuntime()).toBe(false);
      expect(client.currentWindowLabel()).toBeNull();

      const failures = await Promise.all([
        client.invoke('anything').catch((e: unknown) => e),
        client.emit('notes-changed', {}).catch((e: unknown) => e),
        client.emitTo('main', 'notes-changed', {}).catch((e: unknown) => e),
      ]);
      for (const error of failures) {
        expect(error).toBeInstanceOf(Error);
        expect((error as Error).message).toBe('host is not available in browser dev mode');
      }

      const handler = vi.fn();
      const unlisten = client.listen('notes-changed', handler);
      await settle();
      unlisten();
      expect(sent).not.toHaveBeenCalled();
    } finally {
      document.removeEventListener('kelpa:ipc', sent);
    }
  });
});
