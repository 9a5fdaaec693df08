// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render as renderView, screen } from '@testing-library/react';
import { afterEach, beforeAll, expect, it } from 'vitest';
import { createDirtyDrawingsStore, type DirtyDrawingsStore } from '../../domain/drawing-close';
import { ws } from '../../domain/workspace/testWorkspace';
import type { Workspace } from '../../domain/workspace';
import type { PlatformAdapter } from '../../platform/adapter';
import { PlatformAdapterProvider } from '../../platform/adapter';
import { WindowEvictionProvider } from '../../feature/windows';
import { DirtyDrawingsStoreProvider } from '../../stores/dirty-drawings';
import { NotesStoreProvider, type NoteRecord, type NotesStore, type NoteTitle } from '../../stores/notes-store';
import { cacheWith, EMPTY_RECORD_CACHE } from '../../stores/notes-store/recordCache';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { TabBar } from './TabBar';
import { TabDragContext } from './TabDragContext';

beforeAll(installMantineTestShims);
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const titled = (id: string, title: string | null): NoteTitle => ({ id, title, color: 'default', createdAt: 0, updatedAt: 0 });

/** A notes store holding a workspace, titles and cached notes, with the pills' actions recorded. */
function fakeStore(workspace: Workspace, noteTitles: NoteTitle[], cachedTitles: Record<string, string>) {
  const calls: string[] = [];
  const record =
    (name: string) =>
    (...args: unknown[]) => {
      calls.push(`${name}(${args.map((a) => JSON.stringify(a)).join(', ')})`);
      return Promise.resolve();
    };
  const records = Object.entries(cachedTitles).map(([id, title]) => ({ id, title }) as unknown as NoteRecord);
  const noteCache = cacheWith(EMPTY_RECORD_CACHE, records);
  const state = { workspace, noteTitles, noteCache, satelliteMruOrder: [] };
  const store = {
    getState: () => state,
    subscribe: () => () => {},
    acquireNoteTitles: () => calls.push('acquireNoteTitles'),
    releaseNoteTitles: () => calls.push('releaseNoteTitles'),
    activateTab: record('activateTab'),
    activateDrawingTab: record('activateDrawingTab'),
    closeTab: record('closeTab'),
    closeDrawingTab: record('closeDrawingTab'),
    pinPreview: record('pinPreview'),
    pinDrawingPreview: record('pinDrawingPreview'),
  } as unknown as NotesStore;
  return { store, calls };
}

/** An adapter that knows one drawing titled "Sketch". */
const adapter = {
  select: async (_sql: string, params: unknown[]) => (params[0] === 'S' ? [{ id: 'S', title: 'Sketch' }] : []),
  onEvent: () => () => {},
  currentWindowLabel: () => 'main',
  getSetting: () => null,
  onSettingChanged: () => () => {},
} as unknown as PlatformAdapter;

function render(
  workspace: Workspace,
  noteTitles: NoteTitle[] = [],
  cachedTitles: Record<string, string> = {},
  dirty: DirtyDrawingsStore = createDirtyDrawingsStore(),
) {
  const fake = fakeStore(workspace, noteTitles, cachedTitles);
  const view = renderView(
    <MantineProvider>
      <PlatformAdapterProvider adapter={adapter}>
        <WindowEvictionProvider value={() => true}>
          <NotesStoreProvider store={fake.store}>
            <DirtyDrawingsStoreProvider store={dirty}>
              <TabDragContext isWide>
                <TabBar groupId="g1" isWide />
              </TabDragContext>
            </DirtyDrawingsStoreProvider>
          </NotesStoreProvider>
        </WindowEvictionProvider>
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
  return { ...fake, unmount: view.unmount };
}

const pill = (key: string) => document.querySelector<HTMLElement>(`[data-tab-key="${key}"]`)!;
const labels = () => [...document.querySelectorAll('.tabPill')].map((p) => p.querySelector('.tabPillLabel')?.textContent);
const mouse = (target: HTMLElement, type: string, button = 0) =>
  act(() => void target.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, button })));

it('labels note pills from the title list, else the cached note, else as untitled; drawings by their title', async () => {
  render(ws([{ id: 'g1', tabs: ['A', 'B', 'C', 'd:S', 'd:T'], active: 'B', preview: 'C' }]), [titled('A', 'Groceries')], { B: 'Cached' });
  // The drawing's title arrives from the database.
  await screen.findByText('Sketch');
  expect(labels()).toEqual(['Groceries', 'Cached', 'editor.untitled', 'Sketch', 'drawingPanel.untitled']);
  const strip = document.querySelector('[role="tablist"]')!;
  expect(strip.getAttribute('aria-label')).toBe('actions.tabStrip');
  expect([...strip.querySelectorAll('[role="tab"]')].map((p) => p.getAttribute('aria-selected'))).toEqual([
    'false',
    'true',
    'false',
    'false',
    'false',
  ]);
  expect(pill('note:C').classList.contains('tabPillPreview')).toBe(true);
});

it('activates on click and Enter, pins only a preview on double click, closes on middle click and the close button', () => {
  const { calls } = render(ws([{ id: 'g1', tabs: ['A', 'B', 'd:S'], preview: 'B' }]));
  calls.length = 0;
  mouse(pill('note:A'), 'click');
  act(() => void pill('note:B').dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', bubbles: true })));
  mouse(pill('note:A'), 'dblclick');
  mouse(pill('note:B'), 'dblclick');
  mouse(pill('note:B'), 'auxclick', 1);
  mouse(pill('drawing:S').querySelector('.tabPillClose')!, 'click');
  expect(calls).toEqual(['activateTab("A")', 'activateTab("B")', 'pinPreview("g1")', 'closeTab("B", "g1")', 'closeDrawingTab("S", "g1")']);
});

it('shows the unsaved marker of a drawing only while it is dirty', () => {
  const dirty = createDirtyDrawingsStore();
  dirty.setDrawingDirty('S', true);
  render(ws([{ id: 'g1', tabs: ['d:S', 'd:T'] }]), [], {}, dirty);
  const marker = (key: string) => pill(key).querySelector('.tabPillUnsaved')?.getAttribute('aria-label') ?? null;
  expect([marker('drawing:S'), marker('drawing:T')]).toEqual(['drawingClose.unsavedMarker', null]);
  act(() => dirty.setDrawingDirty('S', false));
  expect(marker('drawing:S')).toBeNull();
});

it('keeps the note titles loaded while the strip is shown', () => {
  const { calls, unmount } = render(ws([{ id: 'g1', tabs: ['A'] }]));
  expect(calls.filter((c) => c.endsWith('NoteTitles'))).toEqual(['acquireNoteTitles']);
  unmount();
  expect(calls.filter((c) => c.endsWith('NoteTitles'))).toEqual(['acquireNoteTitles', 'releaseNoteTitles']);
});

it('opens the tab menu at the pointer on a right click', () => {
  render(ws([{ id: 'g1', tabs: ['A', 'B'] }]));
  act(
    () => void pill('note:A').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, clientX: 40, clientY: 30 })),
  );
  expect(document.querySelector('[data-tab-context-menu]')).not.toBeNull();
  expect([...document.querySelectorAll('[data-tab-menu-item]')].map((e) => e.getAttribute('data-tab-menu-item'))).toContain('close-others');
});
