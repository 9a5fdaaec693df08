// @vitest-environment jsdom
import { MantineProvider } from '@mantine/core';
import { act, cleanup, render } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, expect, it } from 'vitest';
import { actionEntries, faceOf, type ActionItemState } from '../../domain/selection';
import { EntityActionMenu } from './EntityActionMenu';
import { installMantineTestShims } from './mantineTestShims';

const ITEM: ActionItemState = { isPinned: false, isInSecondState: false, isDeleted: false, isOpenAsTab: false, noteId: null };

beforeAll(installMantineTestShims);

afterEach(() => {
  cleanup();
  document.body.innerHTML = '';
});

const menuItem = (id: string) => document.querySelector<HTMLElement>(`[data-row-menu-item="${id}"]`);

/** A list row's menu as the places hold it: open until it is closed, the action's outcome beside it. */
function Row({ log, action }: { readonly log: string[]; readonly action: () => void }) {
  const [open, setOpen] = useState(true);
  const entries = actionEntries('note', ['pin'], faceOf([ITEM]), { pin: { run: action } });
  return open ? (
    <EntityActionMenu
      kind="note"
      entries={entries}
      x={10}
      y={10}
      onClose={() => {
        log.push('close');
        setOpen(false);
      }}
    />
  ) : null;
}

it('a chosen entry closes the menu once, then runs its action', () => {
  const log: string[] = [];
  render(
    <MantineProvider>
      <Row log={log} action={() => log.push('run')} />
    </MantineProvider>,
  );
  act(() => menuItem('pin')!.click());
  expect(log).toEqual(['close', 'run']);
  expect(menuItem('pin')).toBeNull();
});
