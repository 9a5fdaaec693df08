// @vitest-environment jsdom
// A gallery card against the real host: its title (the view's label for a blank one), its corner
// marks only when it has any, activation by click and by plain Enter or Space, and its picture read
// once the gallery stands still.
import { act, cleanup, render, type RenderResult } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import type { KeyboardEvent, MouseEvent } from 'react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { cardThumbnail, createThumbnailQueue, readThumbnailVersions, type Drawing } from '../../domain/drawings';
import { napiCanvasServices } from '../../domain/drawings/render/testing/napiCanvasServices';
import { createBlank } from '../../domain/drawings/testSupport';
import { PlatformAdapterProvider } from '../../platform/adapter';
import type { HostAdapter } from '../../test/sqlhost';
import { setUpSqlHost } from '../../test/setUpSqlHost';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { DrawingCard } from './DrawingCard';
import type { DrawingCardContext } from './drawingCardContext';
import type { StartGate } from './scrollSettle';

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
let stored: Drawing;
let version: number;
let view: RenderResult;
let onActivate: ReturnType<typeof vi.fn<(id: string, event: MouseEvent | KeyboardEvent) => void>>;

function contextFor(drawing: Drawing, windowed = false): DrawingCardContext {
  return {
    drawingsById: new Map([[drawing.id, drawing]]),
    thumbVersionOf: () => version,
    scheme: 'light',
    isOpen: () => windowed,
    isInWindow: () => windowed,
    selectionMode: false,
    selectedIds: new Set(),
    tagsOf: () => [],
    renamingId: null,
    renameField: () => null,
    onActivate,
    onDoubleClick: () => {},
    onContextMenu: () => {},
    now: Date.now(),
    focusMemory: { id: null },
    labels: { untitled: 'Untitled drawing', thumbnailMissing: 'No picture' },
  };
}

function mount(drawing: Drawing, gate: StartGate, windowed = false) {
  view = render(
    <MantineProvider>
      <PlatformAdapterProvider adapter={main}>
        <DrawingCard id={drawing.id} width={240} height={160} context={contextFor(drawing, windowed)} gate={gate} />
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
}

const card = () => view.container.querySelector<HTMLButtonElement>('[data-drawing-card]')!;
const marks = () => [...view.container.querySelectorAll('.cornerBadge')].map((badge) => badge.className.replace(/.*cornerBadge-/, ''));
const roundTrip = () => act(async () => void (await readThumbnailVersions(main, [stored.id])));

beforeAll(async () => {
  installMantineTestShims();
  main = host.adapter('main');
  stored = await createBlank(main);
  version = (await readThumbnailVersions(main, [stored.id])).get(stored.id)!;
  await cardThumbnail(main, stored, version, 'light', { services: napiCanvasServices, queue: createThumbnailQueue(async () => {}) });
});
beforeEach(() => {
  let next = 0;
  vi.stubGlobal('URL', Object.assign(URL, { createObjectURL: vi.fn(() => `blob:card-${(next += 1)}`), revokeObjectURL: vi.fn() }));
  onActivate = vi.fn<(id: string, event: MouseEvent | KeyboardEvent) => void>();
});
afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('DrawingCard', () => {
  it.each([
    {
      name: 'a blank title takes the view label, no marks',
      title: '  ',
      pinned: false,
      windowed: false,
      label: 'Untitled drawing',
      shown: [],
    },
    { name: 'its own title, pinned', title: 'Harbour plan', pinned: true, windowed: false, label: 'Harbour plan', shown: ['pinned'] },
    { name: 'open in a window and pinned', title: 'Quay', pinned: true, windowed: true, label: 'Quay', shown: ['openInWindow', 'pinned'] },
  ])('$name', ({ title, pinned, windowed, label, shown }) => {
    mount({ ...stored, title, isPinned: pinned }, new HeldGate(), windowed);
    expect(card().tagName).toBe('BUTTON');
    expect(card().type).toBe('button');
    expect(card().getAttribute('aria-label')).toBe(label);
    expect(view.container.querySelector('.drawingCardTitle')?.textContent).toBe(label);
    expect(marks()).toEqual(shown);
    // A card without marks carries no marks element at all.
    expect(view.container.querySelector('.drawingBadges') !== null).toBe(shown.length > 0);
  });

  it.each([
    { key: 'Enter', mods: {}, activates: true },
    { key: ' ', mods: {}, activates: true },
    { key: 'Enter', mods: { shiftKey: true }, activates: false },
    { key: ' ', mods: { ctrlKey: true }, activates: false },
    { key: 'a', mods: {}, activates: false },
  ])('key "$key" $mods activates: $activates', ({ key, mods, activates }) => {
    mount(stored, new HeldGate());
    act(() => void card().dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods })));
    expect(onActivate).toHaveBeenCalledTimes(activates ? 1 : 0);
  });

  it('activates on a click with the drawing id', () => {
    mount(stored, new HeldGate());
    act(() => card().click());
    expect(onActivate).toHaveBeenCalledWith(stored.id, expect.anything());
  });

  it('reads its picture only once the gallery stands still', async () => {
    const gate = new HeldGate();
    mount(stored, gate);
    await roundTrip();
    expect(card().getAttribute('data-thumb')).toBe('none');
    expect(view.container.querySelector('img')).toBeNull();

    act(() => gate.open());
    // Each poll lets the host answer what the card asked for, inside act.
    await vi.waitFor(async () => {
      await roundTrip();
      expect(card().getAttribute('data-thumb')).toBe('ready');
    });
    expect(view.container.querySelector('img.drawingCardImage')?.getAttribute('src')).toMatch(/^blob:card-/);
  });
});
