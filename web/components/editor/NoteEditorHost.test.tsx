// @vitest-environment jsdom
import { act, cleanup, render as renderView, type RenderResult } from '@testing-library/react';
import { createRef } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../locales';
import { holdingKeys, holdKeys } from '../kit/heldKeys';
import { NoteEditorHost, type NoteEditorHandle, type NoteEditorHostProps } from './NoteEditorHost';

initTextResource();

let shown: RenderResult;

afterEach(() => {
  cleanup();
  holdKeys().cancel();
});

/** Presses keys on the page the way a user does before any editor has the focus. */
function press(...keys: string[]) {
  for (const key of keys) window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
}

function render(props: Partial<NoteEditorHostProps> & Pick<NoteEditorHostProps, 'onChange' | 'onBlur'>) {
  const handle = createRef<NoteEditorHandle>();
  shown = renderView(<NoteEditorHost ref={handle} noteId="n1" content={null} readOnly={false} visible {...props} />);
  return handle;
}

/** The editor hands on its document, which makes its text on demand. */
const textOf = (expected: string) => expect.toSatisfy((content: unknown) => String(content) === expected);

describe('NoteEditorHost', () => {
  it('puts the note in without saving it, then hands on every change of the user', () => {
    const onChange = vi.fn();
    const handle = render({ content: 'Plan\nmilk', onChange, onBlur: vi.fn() });
    const view = handle.current?.view;
    expect(view?.state.doc.toString()).toBe('Plan\nmilk');
    expect(onChange).not.toHaveBeenCalled();
    act(() => view?.dispatch({ changes: { from: 9, insert: ', bread' }, userEvent: 'input.type' }));
    expect(onChange).toHaveBeenCalledWith('n1', textOf('Plan\nmilk, bread'));
  });

  it('waits, read-only, for a note whose text is not known yet, and takes it once', () => {
    const onChange = vi.fn();
    const handle = render({ content: null, onChange, onBlur: vi.fn() });
    expect(handle.current?.view?.state.readOnly).toBe(true);
    shown.rerender(
      <NoteEditorHost
        ref={handle}
        noteId="n1"
        content={'A long note\n' + 'x'.repeat(700)}
        readOnly={false}
        visible
        onChange={onChange}
        onBlur={vi.fn()}
      />,
    );
    expect(handle.current?.view?.state.doc.length).toBe(712);
    expect(handle.current?.view?.state.readOnly).toBe(false);
    // A later copy of the same note (say, from the list) does not replace what is there.
    shown.rerender(
      <NoteEditorHost ref={handle} noteId="n1" content="A long note" readOnly={false} visible onChange={onChange} onBlur={vi.fn()} />,
    );
    expect(handle.current?.view?.state.doc.length).toBe(712);
    expect(onChange).not.toHaveBeenCalled();
  });

  it('a switch to another note replaces the text and saves nothing', () => {
    const onChange = vi.fn();
    const handle = render({ content: 'First\nbody', onChange, onBlur: vi.fn() });
    shown.rerender(
      <NoteEditorHost ref={handle} noteId="n2" content={'Second\nother'} readOnly={false} visible onChange={onChange} onBlur={vi.fn()} />,
    );
    expect(handle.current?.view?.state.doc.toString()).toBe('Second\nother');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('a new note takes the focus with the caret on its empty title line', () => {
    const handle = render({ content: '\n', onChange: vi.fn(), onBlur: vi.fn() });
    const view = handle.current?.view;
    expect(view?.hasFocus).toBe(true);
    expect(view?.state.selection.main.head).toBe(0);
  });

  it('types what was pressed after "New note" into the new note, in order, and saves it', () => {
    holdKeys();
    press(...'Plam', 'Backspace', 'n', ' ', 'x', 'Enter', ...'milk');
    const onChange = vi.fn();
    const handle = render({ content: '\n', onChange, onBlur: vi.fn() });
    const view = handle.current?.view;
    expect(view?.state.doc.toString()).toBe('Plan x\nmilk');
    expect(view?.state.selection.main.head).toBe(11);
    expect(onChange).toHaveBeenLastCalledWith('n1', textOf('Plan x\nmilk'));
    expect(holdingKeys()).toBe(false);
  });

  it("a note that is only shown leaves a new note's hold alone; the note a hold waits for ends it when it takes no keys", () => {
    holdKeys();
    press('x');
    render({ content: 'Existing\nnote', onChange: vi.fn(), onBlur: vi.fn() });
    expect(holdingKeys()).toBe(true);
    holdKeys({ noteId: 'n2' });
    shown.rerender(<NoteEditorHost noteId="n2" content={'Not new'} readOnly={false} visible onChange={vi.fn()} onBlur={vi.fn()} />);
    expect(holdingKeys()).toBe(false);
  });

  it('a read-only new note ends the hold and takes none of its keys', () => {
    holdKeys();
    press('x');
    const onChange = vi.fn();
    const handle = render({ content: '\n', readOnly: true, onChange, onBlur: vi.fn() });
    expect(holdingKeys()).toBe(false);
    expect(handle.current?.view?.state.doc.toString()).toBe('\n');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('leaving the editor hands on a blur, so the pending save is written', () => {
    const onBlur = vi.fn();
    const handle = render({ content: '\n', onChange: vi.fn(), onBlur });
    expect(handle.current?.view?.hasFocus).toBe(true);
    act(() => handle.current?.view?.contentDOM.blur());
    expect(onBlur).toHaveBeenCalledWith('n1');
  });

  it.each([
    ['a shown editor that holds the focus', true, true, true],
    ['a shown editor without the focus', true, false, true],
    ['a hidden editor', false, false, false],
  ])('Ctrl+F asks %s to open its find: %s', (_name, visible, focused, opens) => {
    const handle = render({ content: 'Plan\nmilk', visible, onChange: vi.fn(), onBlur: vi.fn() });
    const view = handle.current?.view;
    if (focused) act(() => view?.focus());
    let opened = false;
    act(() => {
      opened = handle.current?.openFind() ?? false;
    });
    expect(opened).toBe(opens);
    expect(view?.dom.querySelector('.cm-search') !== null).toBe(opens);
  });

  it('a read-only note cannot be edited', () => {
    const handle = render({ content: 'Trashed\nnote', readOnly: true, onChange: vi.fn(), onBlur: vi.fn() });
    expect(handle.current?.view?.state.readOnly).toBe(true);
    expect(handle.current?.view?.contentDOM.getAttribute('contenteditable')).toBe('false');
  });
});
