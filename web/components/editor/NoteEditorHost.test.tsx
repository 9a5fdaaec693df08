// @vitest-environment jsdom
import { act, createRef } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTextResource } from '../../locales';
import { holdingNewNoteKeys, holdNewNoteKeys } from '../kit/newNoteKeys';
import { NoteEditorHost, type NoteEditorHandle, type NoteEditorHostProps } from './NoteEditorHost';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
initTextResource();

let root: Root;
let container: HTMLElement;

beforeEach(() => {
  container = document.createElement('div');
  document.body.append(container);
  root = createRoot(container);
});

afterEach(() => {
  act(() => root.unmount());
  container.remove();
  holdNewNoteKeys().cancel();
});

/** Presses keys on the page the way a user does before any editor has the focus. */
function press(...keys: string[]) {
  for (const key of keys) window.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true }));
}

function render(props: Partial<NoteEditorHostProps> & Pick<NoteEditorHostProps, 'onChange' | 'onBlur'>) {
  const handle = createRef<NoteEditorHandle>();
  act(() => root.render(<NoteEditorHost ref={handle} noteId="n1" content={null} readOnly={false} visible {...props} />));
  return handle;
}

describe('NoteEditorHost', () => {
  it('puts the note in without saving it, then hands on every change of the user', () => {
    const onChange = vi.fn();
    const handle = render({ content: 'Plan\nmilk', onChange, onBlur: vi.fn() });
    const view = handle.current?.view;
    expect(view?.state.doc.toString()).toBe('Plan\nmilk');
    expect(onChange).not.toHaveBeenCalled();
    act(() => view?.dispatch({ changes: { from: 9, insert: ', bread' }, userEvent: 'input.type' }));
    expect(onChange).toHaveBeenCalledWith('n1', 'Plan\nmilk, bread');
  });

  it('waits, read-only, for a note whose text is not known yet, and takes it once', () => {
    const onChange = vi.fn();
    const handle = render({ content: null, onChange, onBlur: vi.fn() });
    expect(handle.current?.view?.state.readOnly).toBe(true);
    act(() =>
      root.render(
        <NoteEditorHost
          ref={handle}
          noteId="n1"
          content={'A long note\n' + 'x'.repeat(700)}
          readOnly={false}
          visible
          onChange={onChange}
          onBlur={vi.fn()}
        />,
      ),
    );
    expect(handle.current?.view?.state.doc.length).toBe(712);
    expect(handle.current?.view?.state.readOnly).toBe(false);
    // A later copy of the same note (say, from the list) does not replace what is there.
    act(() =>
      root.render(
        <NoteEditorHost ref={handle} noteId="n1" content="A long note" readOnly={false} visible onChange={onChange} onBlur={vi.fn()} />,
      ),
    );
    expect(handle.current?.view?.state.doc.length).toBe(712);
    expect(onChange).not.toHaveBeenCalled();
  });

  it('a switch to another note replaces the text and saves nothing', () => {
    const onChange = vi.fn();
    const handle = render({ content: 'First\nbody', onChange, onBlur: vi.fn() });
    act(() =>
      root.render(
        <NoteEditorHost ref={handle} noteId="n2" content={'Second\nother'} readOnly={false} visible onChange={onChange} onBlur={vi.fn()} />,
      ),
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
    holdNewNoteKeys();
    press(...'Plam', 'Backspace', 'n', ' ', 'x', 'Enter', ...'milk');
    const onChange = vi.fn();
    const handle = render({ content: '\n', onChange, onBlur: vi.fn() });
    const view = handle.current?.view;
    expect(view?.state.doc.toString()).toBe('Plan x\nmilk');
    expect(view?.state.selection.main.head).toBe(11);
    expect(onChange).toHaveBeenLastCalledWith('n1', 'Plan x\nmilk');
    expect(holdingNewNoteKeys()).toBe(false);
  });

  it('a note that is only shown, or read-only, leaves the held keys alone', () => {
    holdNewNoteKeys();
    press('x');
    render({ content: 'Existing\nnote', onChange: vi.fn(), onBlur: vi.fn() });
    expect(holdingNewNoteKeys()).toBe(true);
    act(() => root.render(<NoteEditorHost noteId="n2" content={'\n'} readOnly visible onChange={vi.fn()} onBlur={vi.fn()} />));
    expect(holdingNewNoteKeys()).toBe(true);
  });

  it('leaving the editor hands on a blur, so the pending save is written', () => {
    const onBlur = vi.fn();
    const handle = render({ content: '\n', onChange: vi.fn(), onBlur });
    expect(handle.current?.view?.hasFocus).toBe(true);
    act(() => handle.current?.view?.contentDOM.blur());
    expect(onBlur).toHaveBeenCalledWith('n1');
  });

  it('a read-only note cannot be edited', () => {
    const handle = render({ content: 'Trashed\nnote', readOnly: true, onChange: vi.fn(), onBlur: vi.fn() });
    expect(handle.current?.view?.state.readOnly).toBe(true);
    expect(handle.current?.view?.contentDOM.getAttribute('contenteditable')).toBe('false');
  });
});
