// @vitest-environment jsdom
// Saving a place's chips from the panel header: save as attaches the place to the new filter, save
// commits the attached conditions; a failing save or save as reports itself and leaves the chips
// as they were.
import { act, cleanup, render } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SavedFilterConditions } from '../../feature/search-and-filters';
import type { PlatformAdapter } from '../../platform/adapter';
import { PlatformAdapterProvider } from '../../platform/adapter';
import { conditionsChanged, createFilterChipsStore, type FilterChipsStore } from '../../stores/filter-chips';
import {
  SavedFiltersStoreProvider,
  type SavedFilter,
  type SavedFiltersState,
  type SavedFiltersStore,
} from '../../stores/saved-filters-store';
import { installMantineTestShims } from '../kit/mantineTestShims';
import { FilterPanelHeader } from './FilterPanelHeader';

const adapter = { getSetting: () => null } as unknown as PlatformAdapter;

function filterNamed(id: string, name: string): SavedFilter {
  return { id, name, isPinned: false, position: 0 } as SavedFilter;
}

/** A saved filters store in memory whose writes fail when asked to. */
function memoryStore(fail: { create?: boolean; save?: boolean }) {
  let state: SavedFiltersState = { savedFilters: [filterNamed('f0', 'Work')], pinnedSavedFilters: [], isLoading: false, error: null };
  const listeners = new Set<() => void>();
  const saved: SavedFilterConditions[] = [];
  const set = (patch: Partial<SavedFiltersState>) => {
    state = { ...state, ...patch };
    listeners.forEach((l) => l());
  };
  const store = {
    getState: () => state,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    createSavedFilter: async (input: { name: string }) => {
      if (fail.create) throw new Error('disk full');
      const created = filterNamed(`f${state.savedFilters.length}`, input.name);
      set({ savedFilters: [...state.savedFilters, created] });
      return created;
    },
    saveComposition: async (_id: string, conditions: SavedFilterConditions) => {
      if (fail.save) throw new Error('disk full');
      saved.push(conditions);
    },
  } as unknown as SavedFiltersStore;
  return { store, saved };
}

let errors: ReturnType<typeof vi.spyOn>;

beforeAll(installMantineTestShims);
beforeEach(() => {
  errors = vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
  errors.mockRestore();
});

function show(chips: FilterChipsStore, store: SavedFiltersStore) {
  render(
    <MantineProvider>
      <PlatformAdapterProvider adapter={adapter}>
        <SavedFiltersStoreProvider store={store}>
          <FilterPanelHeader chipsStore={chips} offerSaving />
        </SavedFiltersStoreProvider>
      </PlatformAdapterProvider>
    </MantineProvider>,
  );
}

const button = (attribute: string) => document.querySelector<HTMLButtonElement>(`[${attribute}]`);

async function saveAs(name: string): Promise<void> {
  await act(async () => button('data-filter-save-as')!.click());
  const input = await vi.waitFor(() => {
    const found = document.querySelector<HTMLInputElement>('input[data-save-filter-name]');
    expect(found).not.toBeNull();
    return found!;
  });
  await act(async () => {
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    setter.call(input, name);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await act(async () => button('data-save-filter-confirm')!.click());
}

/** The console tags of the failures logged (React's own warnings left out). */
const loggedTags = () =>
  errors.mock.calls.map((call: unknown[]) => call[0]).filter((first: unknown) => typeof first === 'string' && first.startsWith('[notes]'));

describe('saving from the panel header', () => {
  it.each([
    { name: 'a new name', failing: false, attached: 'f1', logged: [] },
    { name: 'a failing write', failing: true, attached: null, logged: ['[notes] failed to save the filter as'] },
  ])('save as with $name', async ({ failing, attached, logged }) => {
    const chips = createFilterChipsStore();
    chips.toggleTag('t1');
    const { store } = memoryStore({ create: failing });
    show(chips, store);
    await saveAs('Errands');
    // The write answers: the filter is attached, or its failure is logged.
    await vi.waitFor(() => {
      expect(chips.getState().attachedFilterId).toBe(attached);
      expect(loggedTags()).toEqual(logged);
    });
    expect(chips.getState().tagIds).toEqual(['t1']);
    // The dialog closes only after a successful save.
    await vi.waitFor(() => expect(document.querySelector('[data-save-filter-name]') !== null).toBe(failing));
  });

  it('save as refuses a name another filter has in another case', async () => {
    const chips = createFilterChipsStore();
    chips.setExactMatch(true);
    const { store } = memoryStore({});
    show(chips, store);
    await saveAs('  WORK ');
    expect(button('data-save-filter-confirm')!.disabled).toBe(true);
    expect(chips.getState().attachedFilterId).toBeNull();
    expect(store.getState().savedFilters).toHaveLength(1);
  });

  it.each([
    { outcome: 'saved', failing: false, changedAfter: false, logged: [] },
    { outcome: 'failed', failing: true, changedAfter: true, logged: ['[notes] failed to save the filter place'] },
  ])('save of a changed filter: $outcome', async ({ failing, changedAfter, logged }) => {
    const chips = createFilterChipsStore();
    chips.applyFilter({ filterId: 'f0', scope: 'notes', tagIds: ['t1'] });
    chips.toggleColor('sky');
    const { store, saved } = memoryStore({ save: failing });
    show(chips, store);
    expect(document.querySelector('[data-filter-changed-dot]')).not.toBeNull();
    await act(async () => button('data-filter-save')!.click());
    // The write answers: the filter is saved and unchanged, or its failure is logged.
    await vi.waitFor(() => {
      expect(conditionsChanged(chips.getState())).toBe(changedAfter);
      expect(loggedTags()).toEqual(logged);
    });
    expect(document.querySelector('[data-filter-changed-dot]') !== null).toBe(changedAfter);
    expect(saved.map((c) => c.colorKeys)).toEqual(failing ? [] : [['sky']]);
    expect(chips.getState().colorKeys).toEqual(['sky']);
    expect(loggedTags()).toEqual(logged);
  });
});
