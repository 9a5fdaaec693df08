// @vitest-environment jsdom
// The host's bridge script (the one it injects into its isolated world) with this page client:
// whatever the host's message handler does with a request, the call settles.
import { beforeAll, describe, expect, it } from 'vitest';
import bridgeWorldSource from '../../../src/framework/gtk/bridge_world.js?raw';
import { HostError, invoke, type CommandArgs } from './ipc';

type PostMessage = (request: string) => unknown;

let postMessage: PostMessage = () => undefined;

// Small limits in bytes, as the host declares them before the script.
const LIMITS = { default: 200, commands: { 'fs.write_file': 4000, execute_in_transaction: 8_000_000 } };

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

describe('a long request', () => {
  const PART_HEAD = /^part:(\{[^\n]*\})\n/;
  const headOf = (posted: string) => JSON.parse(PART_HEAD.exec(posted)![1]!) as { id: number; index: number; last: boolean };
  const text = 'Заметка с "кавычками" и 😀\n'.repeat(12_000);

  /**
   * A host that joins the parts and answers with the arguments, each short request with its name,
   * and a part as `answerPart` says (null: no answer) when it says; it records what came.
   */
  function joiningHost(answerPart: (head: { id: number; index: number }) => string | null | undefined = () => undefined) {
    const posted: string[] = [];
    let joined = '';
    postMessage = (r) => {
      posted.push(r);
      const found = PART_HEAD.exec(r);
      if (found === null) return Promise.resolve(JSON.stringify({ id: idOf(r), ok: true, value: JSON.parse(r).cmd }));
      const head = headOf(r);
      const special = answerPart(head);
      if (special === null) return Promise.resolve(undefined);
      if (special !== undefined) return Promise.resolve(special);
      joined += r.slice(found[0].length);
      if (!head.last) return Promise.resolve('');
      const request = JSON.parse(joined) as { id: number; args: unknown };
      joined = '';
      return Promise.resolve(JSON.stringify({ id: request.id, ok: true, value: request.args }));
    };
    return posted;
  }

  it('goes in parts the host joins, and the requests made meanwhile follow it in their order', async () => {
    const posted = joiningHost();
    const saved = invoke('execute_in_transaction', { id: 4, sql: 'UPDATE t SET body = ?', values: [text] });
    const next = invoke('get_session_type');
    const after = invoke('fs.exists', { path: '/tmp' });
    await expect(saved).resolves.toEqual({ id: 4, sql: 'UPDATE t SET body = ?', values: [text] });
    await expect(next).resolves.toBe('get_session_type');
    await expect(after).resolves.toBe('fs.exists');
    const parts = posted.filter((r) => r.startsWith('part:'));
    expect(parts.length).toBeGreaterThan(3);
    expect(parts.map((r) => headOf(r).index)).toEqual(parts.map((_, i) => i));
    expect(parts.map((r) => headOf(r).last)).toEqual(parts.map((_, i) => i === parts.length - 1));
    // The short requests come after the long one's last part, in the order they were made.
    expect(posted.slice(parts.length).map((r) => JSON.parse(r).cmd)).toEqual(['get_session_type', 'fs.exists']);
  });

  it.each<[string, (head: { id: number; index: number }) => string | null | undefined, string, number]>([
    [
      'the host refuses a part',
      (head) => (head.index === 2 ? JSON.stringify({ id: head.id, ok: false, error: 'request too large: x' }) : undefined),
      'request too large: x',
      2,
    ],
    ['the host gives no answer to a part', (head) => (head.index === 1 ? null : undefined), 'the host gave no answer', 1],
  ])('ends with an error when %s, and no more of it is sent', async (_, answerPart, error, lastSent) => {
    const posted = joiningHost(answerPart);
    const failure = await invoke('execute_in_transaction', { id: 5, sql: 'UPDATE t SET body = ?', values: [text] }).catch(
      (e: unknown) => e,
    );
    expect(failure).toBeInstanceOf(HostError);
    expect(failure).toMatchObject({ command: 'execute_in_transaction', hostMessage: error });
    // The next request goes once the long one has stopped.
    await expect(invoke('get_session_type')).resolves.toBe('get_session_type');
    const parts = posted.filter((r) => r.startsWith('part:'));
    expect(parts.map((r) => headOf(r).index)).toEqual([...Array(lastSent + 1).keys()]);
    expect(posted.at(-1)).toContain('get_session_type');
  });

  it('is refused unsent when the length its first part declares is over its command limit', async () => {
    const posted = joiningHost();
    const failure = await invoke('save_drawing_export', { fileName: text }).catch((e: unknown) => e);
    expect(failure).toMatchObject({ hostMessage: 'request too large: command save_drawing_export takes at most 200 bytes' });
    expect(posted).toEqual([]);
  });
});
