import { describe, expect, it } from 'vitest';
import { plainRuns, plainText } from './plainText';

describe('plain text of a note body', () => {
  it.each([
    ['a heading', '## Plans for May', 'Plans for May'],
    ['a closed heading', '# Plans #', 'Plans'],
    ['bold and italic', 'buy **milk** and _bread_ or *eggs*', 'buy milk and bread or eggs'],
    ['bold written with underscores', '__very__ good', 'very good'],
    ['strike, highlight and comment marks', '~~old~~ ==new== %%aside%%', 'old new aside'],
    ['inline code', 'run `make all` now', 'run make all now'],
    ['open, in-progress and done tasks', '- [ ] call\n- [/] write\n- [x] send\n* [X] file', '☐ call\n☐ write\n☑ send\n☑ file'],
    ['a wiki link', 'see [[Project plan]] soon', 'see Project plan soon'],
    ['a wiki link with a single bracket inside', 'see [[a]b]] too', 'see a]b too'],
    ['a link with its address', 'read [the guide](https://example.org "Guide") first', 'read the guide first'],
    ['an image', '![a cat](cat.png)', 'a cat'],
    ['a quote', '> wise words\n> more', 'wise words\nmore'],
    ['a callout head', '> [!note] Remember\n> the body', 'Remember\nthe body'],
    ['an escaped mark', 'price \\*not bold\\*', 'price *not bold*'],
    ['a fenced code block', 'before\n```js\nlet x = 1;\n```\nafter', 'before\nlet x = 1;\nafter'],
    ['markup inside inline code stays', 'type `**` for bold', 'type ** for bold'],
    ['a wiki link inside code stays', '`[[Not a link]]`', '[[Not a link]]'],
    ['words with underscores', 'snake_case_name and 2 * 3 * 4', 'snake_case_name and 2 * 3 * 4'],
    ['a bullet as the editor draws it, numbers as they are', '- one\n+ two\n1. three', '• one\n• two\n1. three'],
    ['text without markup', 'Just words, 42.', 'Just words, 42.'],
    ['an unclosed mark stays', 'a **half', 'a **half'],
  ])('%s', (_name, markdown, plain) => {
    expect(plainText(markdown)).toBe(plain);
  });
});

describe('plain text of a search snippet', () => {
  const run = (text: string, matched = false) => ({ text, matched });

  it.each([
    ['a match inside bold', [run('buy **'), run('milk', true), run('** now')], [run('buy '), run('milk', true), run(' now')]],
    [
      'a match inside a wiki link',
      [run('see [['), run('Plan', true), run(']] and ==the '), run('list', true), run('==')],
      [run('see '), run('Plan', true), run(' and the '), run('list', true)],
    ],
    ['a match over a heading mark', [run('## '), run('Plans', true)], [run('Plans', true)]],
    ['a match over a task box', [run('- [ ]', true), run(' call')], [run('☐', true), run(' call')]],
    ['a matched mark alone leaves no match', [run('a '), run('**', true), run('b**')], [run('a b')]],
  ])('%s', (_name, runs, plain) => {
    expect(plainRuns(runs)).toEqual(plain);
  });
});
