// @vitest-environment jsdom
// A drawing tab's title against the real host: taken from the drawings store, which keeps it
// current; a drawing the store has not read is read into it once; other drawings' changes cost
// the tab no reads; a page without the store reads the row once.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { renameDrawing } from '../../domain/drawings';
import { createBlank, DEVICE } from '../../domain/drawings/testSupport';
import { PlatformAdapterProvider } from '../../platform/adapter';
import { createDrawingsStore, DrawingsStoreProvider, type DrawingRuntime, type DrawingsStore } from '../../stores/drawings-store';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { useDrawingTitle } from './useDrawingTitle';

const host = setUpSqlHost({ each: true });

afterEach(() => {
  cleanup();
});

/** The adapter of the window under test, counting the reads of single drawing rows. */
function counting(adapter: HostAdapter): { adapter: HostAdapter; rowReads: () => number } {
  let reads = 0;
  const select: HostAdapter['select'] = (sql, params, options) => {
    if (/FROM entities WHERE kind = 'drawing' AND id = \?/.test(sql)) reads += 1;
    return adapter.select(sql, params, options);
  };
  return { adapter: Object.assign(Object.create(adapter) as HostAdapter, { select }), rowReads: () => reads };
}

function Probe({ id }: { readonly id: string }) {
  return <span data-title={useDrawingTitle(id) ?? '(none)'} />;
}

function mount(adapter: HostAdapter, store: DrawingsStore | null, id: string) {
  const probe = <Probe id={id} />;
  const runtime = store === null ? null : ({ drawingsStore: store } as unknown as DrawingRuntime);
  render(
    <PlatformAdapterProvider adapter={adapter}>
      {runtime === null ? probe : <DrawingsStoreProvider runtime={runtime}>{probe}</DrawingsStoreProvider>}
    </PlatformAdapterProvider>,
  );
}

const shownTitle = () => document.querySelector('[data-title]')?.getAttribute('data-title');

async function titled(adapter: HostAdapter, title: string): Promise<string> {
  const { id } = await createBlank(adapter);
  await renameDrawing(adapter, DEVICE, id, title);
  return id;
}

describe('the title of a drawing tab', () => {
  it('comes from the store list without a read of its own, and follows renames here and elsewhere', async () => {
    const main = counting(host.adapter('main'));
    const other = host.adapter('drawing-w');
    const id = await titled(main.adapter, 'Floor plan');
    const neighbour = await titled(main.adapter, 'Garden');
    const store = createDrawingsStore(main.adapter, DEVICE, async () => null);
    await store.setView('drawings');
    const reads = main.rowReads();

    mount(main.adapter, store, id);
    expect(shownTitle()).toBe('Floor plan');
    expect(main.rowReads()).toBe(reads);

    await act(() => store.renameDrawing(id, 'Floor plan v2'));
    expect(shownTitle()).toBe('Floor plan v2');
    await act(() => renameDrawing(other, DEVICE, id, 'Floor plan v3'));
    await vi.waitFor(() => expect(shownTitle()).toBe('Floor plan v3'));

    // Another drawing's change is the store's business: the tab reads nothing for it.
    const before = main.rowReads();
    await act(() => renameDrawing(other, DEVICE, neighbour, 'Orchard'));
    await vi.waitFor(() => expect(store.getState().drawingsById.get(neighbour)?.title).toBe('Orchard'));
    expect(main.rowReads() - before).toBe(1); // the store's own re-read of the held neighbour
    expect(shownTitle()).toBe('Floor plan v3');
  });

  it('reads a drawing the store lacks into the store once, which then keeps it current', async () => {
    const main = counting(host.adapter('main'));
    const other = host.adapter('drawing-v');
    const id = await titled(main.adapter, 'Sketch');
    const store = createDrawingsStore(main.adapter, DEVICE, async () => null);

    mount(main.adapter, store, id);
    await vi.waitFor(() => expect(shownTitle()).toBe('Sketch'));
    expect(main.rowReads()).toBe(1);
    expect(store.getState().drawingsById.has(id)).toBe(true);

    await act(() => renameDrawing(other, DEVICE, id, 'Sketch, inked'));
    await vi.waitFor(() => expect(shownTitle()).toBe('Sketch, inked'));
  });

  it('shows no title for a drawing that does not exist, after a single read', async () => {
    const main = counting(host.adapter('main'));
    const store = createDrawingsStore(main.adapter, DEVICE, async () => null);
    mount(main.adapter, store, crypto.randomUUID());
    await vi.waitFor(() => expect(main.rowReads()).toBe(1));
    await act(() => host.settled());
    expect(shownTitle()).toBe('(none)');
    expect(main.rowReads()).toBe(1);
  });

  it('on a page without the drawings store, reads the row once', async () => {
    const main = counting(host.adapter('main'));
    const id = await titled(main.adapter, 'Loose sheet');
    mount(main.adapter, null, id);
    await vi.waitFor(() => expect(shownTitle()).toBe('Loose sheet'));
    expect(main.rowReads()).toBe(1);
  });
});
