// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { applyEditorCommand } from './applyEditorCommand';
import { markedOf, testEditor } from './testEditor';

function run(marked: string, command: string, times = 1) {
  const view = testEditor(marked);
  const results = Array.from({ length: times }, () => applyEditorCommand(view, command));
  const out = { handled: results[results.length - 1], text: markedOf(view.state) };
  view.destroy();
  return out;
}

afterEach(() => vi.restoreAllMocks());

describe('inline toggles', () => {
  it.each([
    ['bold on an empty caret inserts two delimiters', 'a ¦b', 'bold', 'a **¦**b'],
    ['bold inside bold text unwraps it', '**wo¦rd**', 'bold', '‹word›'],
    ['bold on a selected word wraps it', 'a ‹word› b', 'bold', 'a **‹word›** b'],
    ['bold on a selected bold word removes the asterisks', '**‹word›**', 'bold', '‹word›'],
    ['bold on a bold word selected with its asterisks removes them', '‹**word**›', 'bold', '‹word›'],
    ['italic wraps in underscores', '‹x›', 'italic', '_‹x›_'],
    ['italic unwraps an emphasis written with *', '*wo¦rd*', 'italic', '‹word›'],
    ['strike', '‹x›', 'strike', '~~‹x›~~'],
    ['inline code', '‹x›', 'inlineCode', '`‹x›`'],
    ['highlight unwraps', '==wo¦rd==', 'highlight', '‹word›'],
    ['comment wraps', '‹x›', 'comment', '%%‹x›%%'],
    ['a selection only partly inside bold wraps', '**a‹b**c›', 'bold', '**a**‹b**c›**'],
  ])('%s', (_name, before, command, after) => {
    expect(run(before, command)).toEqual({ handled: true, text: after });
  });

  it('bold, a word, bold again, more typing: the word stays bold and the rest is typed after it', () => {
    const view = testEditor('¦');
    applyEditorCommand(view, 'bold');
    view.dispatch(view.state.replaceSelection('x'));
    expect(markedOf(view.state)).toBe('**x¦**');
    expect(applyEditorCommand(view, 'bold')).toBe(true);
    expect(markedOf(view.state)).toBe('**x**¦');
    view.dispatch(view.state.replaceSelection(' y'));
    expect(markedOf(view.state)).toBe('**x** y¦');
    view.destroy();
  });

  it.each([
    ['bold', 'a **word¦** b', 'a **word**¦ b'],
    ['italic', '_word¦_', '_word_¦'],
    ['highlight', '==word¦==', '==word==¦'],
    ['strike', '~~word¦~~', '~~word~~¦'],
    ['inlineCode', '`word¦`', '`word`¦'],
  ])('%s with the caret at the end of its run steps out of the closing mark', (command, before, after) => {
    expect(run(before, command)).toEqual({ handled: true, text: after });
  });

  it.each([
    ['the caret at the start of the run', '**¦word**', 'bold', '‹word›'],
    ['the caret in the middle', '==wo¦rd==', 'highlight', '‹word›'],
    ['the run selected', '_‹word›_', 'italic', '‹word›'],
  ])('with %s the toggle still unwraps', (_name, before, command, after) => {
    expect(run(before, command).text).toBe(after);
  });
});

describe('line commands', () => {
  it.each([
    ['bullet removes its own bullet', '- it¦em', 'bullet', 'it¦em'],
    ['bullet turns a * item into -', '* it¦em', 'bullet', '- it¦em'],
    ['bullet turns a numbered item into a bullet', '1. it¦em', 'bullet', '- it¦em'],
    ['bullet on plain text', 'it¦em', 'bullet', '- it¦em'],
    ['bullet with the caret at the line start goes past the prefix', '¦item', 'bullet', '- ¦item'],
    ['numbered on a bullet', '- it¦em', 'numbered', '1. it¦em'],
    ['numbered removes its own mark', '1. it¦em', 'numbered', 'it¦em'],
    ['task on plain text', 'it¦em', 'task', '- [ ] it¦em'],
    ['task removes marker and box', '- [x] it¦em', 'task', 'it¦em'],
    ['bullet replaces marker and box', '- [ ] it¦em', 'bullet', '- it¦em'],
    ['toggleTask on plain text gives an open task', 'it¦em', 'toggleTask', '- [ ] it¦em'],
    ['toggleTask steps open to in progress', '- [ ] it¦em', 'toggleTask', '- [/] it¦em'],
    ['toggleTask steps in progress to done', '- [/] it¦em', 'toggleTask', '- [x] it¦em'],
    ['toggleTask steps done to open', '- [X] it¦em', 'toggleTask', '- [ ] it¦em'],
    ['toggleTask puts a task in place of a bullet', '- it¦em', 'toggleTask', '- [ ] it¦em'],
    ['h2 on plain text', 'He¦ad', 'h2', '## He¦ad'],
    ['h2 on a level-2 heading removes it', '## He¦ad', 'h2', 'He¦ad'],
    ['h2 on a level-1 heading changes the level', '# He¦ad', 'h2', '## He¦ad'],
    ['a caret inside the hashes goes after the new prefix', '#¦ Head', 'h3', '### ¦Head'],
    ['blockquote quotes a line', 'te¦xt', 'blockquote', '> te¦xt'],
    ['blockquote unquotes a line', '> te¦xt', 'blockquote', 'te¦xt'],
    ['a list command on a quoted line inserts at the quote end, caret at the line end', '> te¦xt', 'bullet', '> - text¦'],
    ['a line command on a callout head changes nothing', '> [!note] He¦ad', 'h1', '> [!note] He¦ad'],
    ['a lone mark continuing a paragraph counts as an empty item', 'para\n-¦', 'bullet', 'para\n¦'],
  ])('%s', (_name, before, command, after) => {
    expect(run(before, command)).toEqual({ handled: true, text: after });
  });

  it('a list command over a selection skips blank lines and keeps the lines selected', () => {
    expect(run('‹one\n\ntwo›', 'bullet').text).toBe('- ‹one\n\n- two›');
  });

  it('Mod-Enter steps a task through its three states and back', () => {
    const states = [1, 2, 3, 4].map((times) => run('it¦em', 'toggleTask', times).text);
    expect(states).toEqual(['- [ ] it¦em', '- [/] it¦em', '- [x] it¦em', '- [ ] it¦em']);
  });
});

describe('inserts', () => {
  it.each([
    ['a rule on a text line comes after two line breaks', 'text¦', 'hr', 'text\n\n---\n\n¦'],
    ['a rule on a blank line', '¦', 'insertHorizontalRule', '---\n\n¦'],
    ['a table puts the caret after the first pipe of the last row', '¦', 'insertTable', '| Header 1 | Header 2 |\n| --- | --- |\n|¦  |  |'],
    ['a callout', '¦', 'insertCallout', '> [!note] \n> ¦'],
    ['an empty code fence puts the caret on its middle line', '¦', 'insertCode', '```\n¦\n```'],
    ['code over a selection within one line is inline code', 'a ‹b› c', 'insertCode', 'a `‹b›` c'],
    ['code over lines wraps them in a fence', 'x‹one\ntwo›', 'insertCode', 'x\n```\n‹one\ntwo›\n```'],
    ['code inside a fenced block unwraps it', '```\nco¦de\n```\nafter', 'insertCode', 'co¦de\nafter'],
  ])('%s', (_name, before, command, after) => {
    expect(run(before, command)).toEqual({ handled: true, text: after });
  });

  it('refuses a code insert whose selection crosses a fenced block border', () => {
    expect(run('```\nco‹de\n```\nafter›', 'insertCode')).toEqual({ handled: false, text: '```\nco‹de\n```\nafter›' });
  });
});

describe('refusals', () => {
  it('answers false in a read-only editor and for unknown names', () => {
    const view = testEditor('‹x›', { readOnly: true });
    expect(applyEditorCommand(view, 'bold')).toBe(false);
    view.destroy();
    expect(run('‹x›', 'underline')).toEqual({ handled: false, text: '‹x›' });
  });
});
