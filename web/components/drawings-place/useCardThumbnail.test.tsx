// @vitest-environment jsdom
// A card's thumbnail against the real host: read at once without a gate; held back by a gate until
// it opens (nothing read meanwhile); a card gone before the gate opens withdraws its read.
import { act, cleanup, render, type RenderResult } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { cardThumbnail, createThumbnailQueue, readThumbnailVersions, type Drawing } from '../../domain/drawings';
import { napiCanvasServices } from '../../domain/drawings/render/testing/napiCanvasServices';
import { createBlank } from '../../domain/drawings/testSupport';
import { PlatformAdapterProvider } from '../../platform/adapter';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import type { StartGate } from './scrollSettle';
import { useCardThumbnail } from './useCardThumbnail';

/** A gate opened by the test, in place of the gallery coming to rest. */
class HeldGate implements StartGate {
  readonly waiting = new Set<() => void>();
  whenSettled(start: () => void): () => void {
    this.waiting.add(start);
    return () => this.waiting.delete(start);
  }
  open(): void {
    const starts = [...this.waiting];
    this.waiting.clear();
    for (const start of starts) start();
  }
}

const host = setUpSqlHost();
let main: HostAdapter;
let drawing: Drawing;
let version: number;

function Probe({ gate }: { readonly gate?: StartGate }) {
  const thumb = useCardThumbnail(drawing, version, 'light', gate);
  return <span data-thumb={thumb.state} data-url={thumb.state === 'ready' ? thumb.url : undefined} />;
}

const shown = () => document.querySelector('[data-thumb]')?.getAttribute('data-thumb');
const mount = (gate?: StartGate): RenderResult =>
  render(
    <PlatformAdapterProvider adapter={main}>
      <Probe gate={gate} />
    </PlatformAdapterProvider>,
  );
const roundTrip = () => act(async () => void (await readThumbnailVersions(main, [drawing.id])));
/** Long enough for a read through the host to come back. */
const hostRoundTrips = async () => {
  for (let i = 0; i < 5; i += 1) await roundTrip();
};
// Each poll lets the host answer what the card asked for, inside act.
const untilReady = () =>
  vi.waitFor(async () => {
    await roundTrip();
    expect(shown()).toBe('ready');
  });

beforeAll(async () => {
  main = host.adapter('main');
  drawing = await createBlank(main);
  version = (await readThumbnailVersions(main, [drawing.id])).get(drawing.id)!;
  // The cached picture the card reads.
  await cardThumbnail(main, drawing, version, 'light', { services: napiCanvasServices, queue: createThumbnailQueue(async () => {}) });
});
beforeEach(() => {
  let next = 0;
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: vi.fn(() => `blob:card-${(next += 1)}`), revokeObjectURL: vi.fn() }));
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('useCardThumbnail', () => {
  it('reads the cached picture at once without a gate', async () => {
    mount();
    await untilReady();
  });

  it('reads nothing while the gate holds, then the picture once it opens', async () => {
    const gate = new HeldGate();
    mount(gate);
    await hostRoundTrips();
    expect(shown()).toBe('none');
    expect(URL.createObjectURL).not.toHaveBeenCalled();
    expect(gate.waiting.size).toBe(1);

    act(() => gate.open());
    await untilReady();
  });

  it('withdraws the read of a card unmounted before the gate opens', async () => {
    const gate = new HeldGate();
    const card = mount(gate);
    expect(gate.waiting.size).toBe(1);
    card.unmount();
    expect(gate.waiting.size).toBe(0);
    gate.open();
    await hostRoundTrips();
    expect(URL.createObjectURL).not.toHaveBeenCalled();
  });
});
