import { describe, expect, it } from 'vitest';
import { windowTitleOf } from './windowTitle';

describe('the title of a note window', () => {
  it.each([
    ['the note title', { title: 'Plan', content: 'Plan\nbody' }, 'Plan'],
    ['the canonical first line when there is no title', { title: null, content: '  [[Trip]]   to  sea \nx' }, 'Trip to sea'],
    ['"Note" for an empty note', { title: null, content: '\n' }, 'Note'],
  ])('%s', (_name, note, expected) => {
    expect(windowTitleOf(note, 'Note')).toBe(expected);
  });
});
