// @vitest-environment jsdom
// The host's bridge script (the one it injects into its isolated world) with this page client:
// whatever the host's message handler does with a request, the call settles.
import { beforeAll, describe, expect, it } from 'vitest';
import bridgeWorldSource from '../../../src/framework/gtk/bridge_world.js?raw';
import { HostError, invoke, type CommandArgs } from './ipc';

type PostMessage = (request: string) => unknown;

let postMessage: PostMessage = () => undefined;

// Small limits in bytes, as the host declares them before the script.
const LIMITS = { default: 200, commands: { 'fs.write_file': 4000 } };

beforeAll(() => {
  Object.assign(window, { webkit: { messageHandlers: { kelpa: { postMessage: (r: string) => postMessage(r) } } } });
  window.__KELPA__ = Object.freeze({ windowLabel: 'main', platform: 'linux' as const });
  // The injected script, run as the host runs it: once per document.
  new Function(`const requestLimits = ${JSON.stringify(LIMITS)};\n${bridgeWorldSource}`)();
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

  describe("a request over its command's limit", () => {
    const posted: string[] = [];
    const echo: PostMessage = (r) => {
      posted.push(r);
      return Promise.resolve(JSON.stringify({ id: idOf(r), ok: true, value: 'sent' }));
    };

    it.each<[string, string, CommandArgs, string | null]>([
      [
        'a command of the default limit over it is refused unsent',
        'save_drawing_export',
        { fileName: 'n'.repeat(300) },
        'request too large: command save_drawing_export takes at most 200 bytes',
      ],
      [
        'a command of a declared limit over it is refused unsent',
        'fs.write_file',
        { data: 'n'.repeat(5000) },
        'request too large: command fs.write_file takes at most 4000 bytes',
      ],
      ['a command of a declared limit within it is posted', 'fs.write_file', { data: 'n'.repeat(1000) }, null],
      ['a command of the default limit within it is posted', 'save_drawing_export', { fileName: 'n'.repeat(100) }, null],
    ])('%s', async (_, cmd, args, refusal) => {
      postMessage = echo;
      posted.length = 0;
      const outcome = await invoke(cmd, args).catch((e: unknown) => e);
      if (refusal === null) {
        expect(outcome).toBe('sent');
        expect(posted).toHaveLength(1);
      } else {
        expect(outcome).toBeInstanceOf(HostError);
        expect(outcome).toMatchObject({ command: cmd, hostMessage: refusal });
        expect(posted).toEqual([]);
      }
    });

    it('is refused before the next request is even sent, and the next one is answered', () => {
      postMessage = echo;
      posted.length = 0;
      const answers: unknown[] = [];
      const record = (event: Event) => answers.push(JSON.parse((event as CustomEvent<string>).detail));
      document.addEventListener('kelpa:ipc-reply', record);
      try {
        const send = (request: object) => document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: JSON.stringify(request) }));
        send({ id: 71, cmd: 'screenshot_export_exists', args: { fileName: 'n'.repeat(300) } });
        expect(answers).toEqual([
          { id: 71, ok: false, error: 'request too large: command screenshot_export_exists takes at most 200 bytes' },
        ]);
        send({ id: 72, cmd: 'get_session_type', args: {} });
        expect(posted.map(idOf)).toEqual([72]);
      } finally {
        document.removeEventListener('kelpa:ipc-reply', record);
      }
    });

    it('goes to the host when its id and name do not lead the text: the host measures it', async () => {
      postMessage = echo;
      posted.length = 0;
      const request = JSON.stringify({ cmd: 'save_drawing_export', id: 73, args: { fileName: 'n'.repeat(300) } });
      document.dispatchEvent(new CustomEvent('kelpa:ipc', { detail: request }));
      expect(posted).toEqual([request]);
    });
  });
});
