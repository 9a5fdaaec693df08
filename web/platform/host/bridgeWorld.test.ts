// @vitest-environment jsdom
// The host's bridge script (the one it injects into its isolated world) with this page client:
// whatever the host's message handler does with a request, the call settles.
import { beforeAll, describe, expect, it } from 'vitest';
import bridgeWorldSource from '../../../src/framework/gtk/bridge_world.js?raw';
import { HostError, invoke } from './ipc';

type PostMessage = (request: string) => unknown;

let postMessage: PostMessage = () => undefined;

beforeAll(() => {
  Object.assign(window, { webkit: { messageHandlers: { kelpa: { postMessage: (r: string) => postMessage(r) } } } });
  window.__KELPA__ = Object.freeze({ windowLabel: 'main', platform: 'linux' as const });
  // The injected script, run as the host runs it: once per document.
  new Function(bridgeWorldSource)();
});

const idOf = (request: string) => (JSON.parse(request) as { id: number }).id;

describe('the bridge script', () => {
  it('hands the host answer to the call', async () => {
    postMessage = (r) => Promise.resolve(JSON.stringify({ id: idOf(r), ok: true, value: { echoed: JSON.parse(r) } }));
    await expect(invoke('echo', { text: 'a\ud83d' })).resolves.toEqual({
      echoed: { id: expect.any(Number), cmd: 'echo', args: { text: 'a\ud83d' } },
    });
  });

  it.each<[string, PostMessage, string]>([
    ['the handler settles without a value', () => Promise.resolve(undefined), 'the host gave no answer'],
    ['the handler settles with something that is not text', () => Promise.resolve({ ok: true }), 'the host gave no answer'],
    ['the handler rejects', () => Promise.reject(new Error('gone')), 'the host gave no answer'],
    [
      'posting throws',
      () => {
        throw new TypeError('no handler');
      },
      'the host gave no answer',
    ],
    [
      'the host answers under a null id',
      () => Promise.resolve('{"id":null,"ok":false,"error":"invalid request: syntax error"}'),
      'invalid request: syntax error',
    ],
  ])('settles the call when %s', async (_, post, error) => {
    postMessage = post;
    const failure = await invoke('save', { text: 'x' }).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(HostError);
    expect(failure).toMatchObject({ command: 'save', hostMessage: error });
  });

  it('gives a null-id answer to the request it answers, not to another call', async () => {
    let later: ((reply: string) => void) | undefined;
    postMessage = () => new Promise((resolve) => (later = resolve));
    const first = invoke('slow');
    postMessage = (r) => Promise.resolve(JSON.stringify({ id: idOf(r), ok: true, value: 2 }));
    await expect(invoke('fast')).resolves.toBe(2);
    later?.('{"id":null,"ok":true,"value":"stray"}');
    // The stray answer is the first request's own, handed to it under its id.
    await expect(first).resolves.toBe('stray');
  });
});
