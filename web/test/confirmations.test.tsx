// @vitest-environment jsdom
// Every confirmation of the pages, by one rule: it opens with the focus on Cancel (so Enter or
// Space pressed at once never confirms), and every control the keyboard reaches in it, the close
// button of its frame included, has a name, in both languages.
import { ModalsProvider } from '@mantine/modals';
import { act, cleanup, render, within } from '@testing-library/react';
import type { TFunction } from 'i18next';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { DiscardDialog } from '../components/capture-overlay/DiscardDialog';
import { DrawingCloseDialog } from '../components/drawing-close/DrawingCloseDialog';
import { DeleteFilterModal } from '../components/filters/DeleteFilterModal';
import { fixedMediaQuery, installMantineTestShims } from '../components/kit/mantineTestShims';
import { PlaceScopeTiles } from '../components/places/PlaceScopeTiles';
import { confirmRemoval, heldRemoval } from '../components/selection/removalConfirms';
import { DeleteTagModal } from '../components/tags/DeleteTagModal';
import { MergeTagsModal } from '../components/tags/MergeTagsModal';
import { UnstoredTextDialog } from '../components/unstored-text/UnstoredTextDialog';
import { askConfirmation } from '../feature/windows/confirmDialog';
import { i18n, initTextResource } from '../locales';
import { ThemeRoot } from '../platform/theme';
import type { SavedFilter } from '../stores/saved-filters-store';
import type { Tag } from '../stores/tags-store';

beforeAll(() => {
  installMantineTestShims();
  initTextResource();
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  document.body.innerHTML = '';
});

const tag = (name: string): Tag => ({
  id: `tag-${name}`,
  name,
  isPinned: false,
  position: null,
  createdAt: 0,
  updatedAt: 0,
  deviceId: 'test',
  localSeq: 1,
  isDeleted: false,
});

interface Case {
  /** What the dialog is rendered as, when it is a component. */
  readonly view?: (t: TFunction) => ReactNode;
  /** How it is opened, when the modal manager opens it. */
  readonly open?: (t: TFunction) => void;
  /** The text of its Cancel. */
  readonly cancel: (t: TFunction) => string;
  /** A narrow window: the buttons stack, Cancel last. */
  readonly narrow?: boolean;
}

const nothing = () => {};
const drawingPrompt = { id: 1, kind: 'close', drawingIds: ['d1'], saveOffered: true, unsaveableIds: [] } as const;
const drawingLines = { names: '«Sketch»', trashedNames: '', missingNames: '' };
const unstoredQuestion = {
  id: 1,
  kind: 'window',
  notes: [{ id: 'n1', title: 'Plan', reason: 'diskRefused', detail: '(code: 13)' }],
} as const;

const CASES: Readonly<Record<string, Case>> = {
  'the removal of one note': {
    open: (t) => void confirmRemoval(t, 'deleteConfirm', 'confirm-delete'),
    cancel: (t) => t('deleteConfirm.cancel'),
  },
  'a question of the windows': {
    open: (t) =>
      void askConfirmation({ title: t('drawingClose.closeTitle'), body: '—', confirm: t('actions.close'), cancel: t('places.cancel') }),
    cancel: (t) => t('places.cancel'),
  },
  'the held removal of several notes': {
    open: (t) => void heldRemoval(t, 'deleteConfirm', { ids: ['a', 'b'], shownIds: () => ['a', 'b'], run: async () => {} }),
    cancel: (t) => t('deleteConfirm.cancel'),
  },
  'emptying the trash': {
    view: (t) => (
      <PlaceScopeTiles
        opened
        onClose={nothing}
        title={t('places.trash.emptyConfirmTitle')}
        body={t('places.trash.emptyConfirmBody')}
        tiles={[
          { entity: 'note', glyph: 0xe000, label: t('nav.notes'), count: 2 },
          { entity: 'task', glyph: 0xe001, label: t('nav.tasks'), count: 1 },
          { entity: 'drawing', glyph: 0xe002, label: t('nav.drawings'), count: 0 },
        ]}
        confirmLabel={(count) => t('places.trash.emptyConfirm', { count })}
        cancelLabel={t('places.cancel')}
        confirmColor="red"
        failureText={t('places.confirmFailed')}
        onConfirm={async () => {}}
      />
    ),
    cancel: (t) => t('places.cancel'),
  },
  'closing an unsaved drawing': {
    view: () => <DrawingCloseDialog prompt={drawingPrompt} lines={drawingLines} onAnswer={nothing} />,
    cancel: (t) => t('drawingClose.cancel'),
  },
  'closing an unsaved drawing in a narrow window': {
    view: () => <DrawingCloseDialog prompt={drawingPrompt} lines={drawingLines} onAnswer={nothing} />,
    cancel: (t) => t('drawingClose.cancel'),
    narrow: true,
  },
  'merging two tags': {
    view: () => (
      <MergeTagsModal pending={{ sourceTagId: 'tag-a', sourceName: 'a', targetTag: tag('b') }} onCancel={nothing} onConfirm={nothing} />
    ),
    cancel: (t) => t('tags.mergeCancel'),
  },
  'deleting a tag in use': {
    view: () => (
      <DeleteTagModal
        request={{ tag: tag('work'), counts: { notes: 2, tasks: 1, drawings: 0, trash: 0 } }}
        onCancel={nothing}
        onConfirm={nothing}
        onShowNotes={nothing}
      />
    ),
    cancel: (t) => t('tags.deleteConfirmCancel'),
  },
  'deleting a saved filter': {
    view: () => <DeleteFilterModal filter={{ id: 'f1', name: 'Work' } as SavedFilter} onCancel={nothing} onConfirm={nothing} />,
    cancel: (t) => t('savedFilters.deleteConfirmCancel'),
  },
  'closing over a text not stored': {
    view: () => <UnstoredTextDialog question={unstoredQuestion} onAnswer={nothing} textsOf={() => []} />,
    cancel: (t) => t('unstoredClose.keep'),
  },
  'closing over a text not stored in a narrow window': {
    view: () => <UnstoredTextDialog question={unstoredQuestion} onAnswer={nothing} textsOf={() => []} />,
    cancel: (t) => t('unstoredClose.keep'),
    narrow: true,
  },
  'leaving a capture with annotations': {
    view: () => <DiscardDialog opened count={2} onChoose={nothing} />,
    cancel: (t) => t('capture.discardCancel'),
  },
};

/** The controls of the dialog that Tab reaches (the frame's close button among them). */
function keyboardControls(dialog: HTMLElement): HTMLElement[] {
  return [...dialog.querySelectorAll<HTMLElement>('button, a[href], input, select, textarea, [tabindex]')].filter(
    (element) => !(element as HTMLButtonElement).disabled && element.tabIndex >= 0 && element.closest('[aria-hidden="true"]') === null,
  );
}

/** The accessible name of every element of the dialog that has one of the controls' roles. */
function accessibleNames(dialog: HTMLElement): Map<Element, string> {
  const names = new Map<Element, string>();
  for (const role of ['button', 'checkbox', 'radio', 'switch', 'textbox', 'link', 'combobox']) {
    within(dialog).queryAllByRole(role, {
      name: (name, element) => {
        names.set(element, name.trim());
        return true;
      },
    });
  }
  return names;
}

describe.each(['ru', 'en'])('every confirmation in %s', (language) => {
  it.each(Object.entries(CASES))('%s opens on Cancel, every control named', async (_name, c) => {
    await i18n.changeLanguage(language);
    const t = i18n.getFixedT(language) as TFunction;
    if (c.narrow) {
      vi.spyOn(window, 'matchMedia').mockImplementation((query: string) => fixedMediaQuery(query, query.includes('max-width')));
    }
    render(
      <ThemeRoot>
        <ModalsProvider modalProps={{ transitionProps: { duration: 0 } }}>{c.view?.(t) ?? null}</ModalsProvider>
      </ThemeRoot>,
    );
    if (c.open !== undefined) act(() => c.open?.(t));

    const dialog = await vi.waitFor(() => {
      const element = document.querySelector<HTMLElement>('[role="dialog"]');
      expect(element).not.toBeNull();
      return element!;
    });
    // The focus arrives once the dialog has mounted its content, on Cancel.
    await vi.waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
    // The held removal shows its close button only from its first effect on: the focus must still be on Cancel then.
    await act(async () => {});
    expect(document.activeElement?.textContent).toBe(c.cancel(t));
    expect(document.activeElement?.hasAttribute('data-confirm-cancel')).toBe(true);

    const names = accessibleNames(dialog);
    const unnamed = keyboardControls(dialog)
      .filter((element) => (names.get(element) ?? '') === '')
      .map((element) => element.outerHTML.slice(0, 80));
    expect(unnamed).toEqual([]);
    const close = dialog.querySelector<HTMLElement>('.mantine-Modal-close');
    if (close !== null) expect(names.get(close)).toBe(t('actions.close'));
  });
});
