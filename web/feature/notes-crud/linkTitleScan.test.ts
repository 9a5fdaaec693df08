// The link scan of a long body in a worker: answers match the page's own scan whatever order the
// worker answers in, and a worker that cannot start, breaks or throws never costs a save its links.

import { describe, expect, it } from 'vitest';
import { distinctLinkTitles } from '../../domain/markdown';
import { createLinkTitleScan, warmLinkTitleScan, type ScanWorker } from './linkTitleScan';

/** A body long enough for the worker, with the given links after a long plain paragraph. */
const long = (links: string) => `Long note\n\n${'plain words '.repeat(2000)}\n\n${links}`;

type Behaviour = 'answers' | 'breaks' | 'throws' | 'garbles';

/** A worker that holds its requests until `release()`, then acts as told, in reverse order. */
function fakeWorker(behaviour: Behaviour) {
  const held: { id: number; body: string }[] = [];
  const listeners = new Map<string, ((event: { data: unknown }) => void)[]>();
  let terminated = false;
  const emit = (type: string, data?: unknown) => {
    for (const listener of listeners.get(type) ?? []) listener({ data });
  };
  const worker: ScanWorker = {
    postMessage: (message) => {
      held.push(message);
    },
    addEventListener: (type: string, listener: (event: { data: unknown }) => void) => {
      listeners.set(type, [...(listeners.get(type) ?? []), listener]);
    },
    terminate: () => {
      terminated = true;
    },
  };
  const release = () => {
    const requests = held.splice(0).reverse();
    if (behaviour === 'breaks') emit('error');
    for (const { id, body } of requests) {
      if (behaviour === 'answers') emit('message', { id, titles: distinctLinkTitles(body) });
      if (behaviour === 'throws') emit('message', { id, error: 'scan failed' });
      if (behaviour === 'garbles') emit('message', { nonsense: true });
    }
  };
  return { worker, held, release, terminated: () => terminated };
}

const bodies = [long('[[Alpha]] and [[beta]] and [[Alpha]]'), long('```\n[[In code]]\n```\n[[Out of code]]'), long('no links')];
const expected = [['Alpha', 'beta'], ['Out of code'], []];

describe('scanning in a worker', () => {
  it.each<Behaviour>(['answers', 'breaks', 'throws', 'garbles'])(
    'gives every body its own titles when the worker %s',
    async (behaviour) => {
      const fake = fakeWorker(behaviour);
      const scan = createLinkTitleScan(() => fake.worker);
      const answers = Promise.all(bodies.map((body) => scan(body)));
      expect(fake.held).toHaveLength(bodies.length);
      fake.release();
      expect(await answers).toEqual(expected);
      // A worker that failed is dropped: later bodies are scanned on the page.
      expect(fake.terminated()).toBe(behaviour === 'breaks' || behaviour === 'garbles');
      const later = scan(bodies[0]!);
      if (fake.terminated()) expect(fake.held).toHaveLength(0);
      fake.release();
      expect(await later).toEqual(expected[0]);
    },
  );

  it('scans short bodies, pages without workers and workers that cannot start on the page', async () => {
    const fake = fakeWorker('answers');
    expect(await createLinkTitleScan(() => fake.worker)('Short\n[[A]]')).toEqual(['A']);
    expect(fake.held).toHaveLength(0);
    expect(await createLinkTitleScan(null)(bodies[0]!)).toEqual(expected[0]);
    const unmade = createLinkTitleScan(() => {
      throw new Error('no worker here');
    });
    expect(await unmade(bodies[1]!)).toEqual(expected[1]);
  });
});

describe('readying the scan before the first save', () => {
  it.each<Behaviour>(['answers', 'breaks'])('starts the worker with a sample and settles when the worker %s', async (behaviour) => {
    let made = 0;
    const fake = fakeWorker(behaviour);
    const scan = createLinkTitleScan(() => {
      made += 1;
      return fake.worker;
    });
    const warming = warmLinkTitleScan(scan);
    // The worker is started and has a body to scan before any save asked for one.
    expect(made).toBe(1);
    expect(fake.held).toHaveLength(1);
    fake.release();
    await expect(warming).resolves.toBeUndefined();
    // The first save uses the same worker, or the page after the worker broke.
    const first = scan(bodies[0]!);
    fake.release();
    expect(await first).toEqual(expected[0]);
    expect(made).toBe(1);
  });
});
