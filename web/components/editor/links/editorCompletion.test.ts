import { CompletionContext, type Completion, type CompletionResult } from '@codemirror/autocomplete';
import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { editorMarkdownLanguage } from '../markdown/language';
import { finishParse } from '../markdown/testState';
import { titleLineFacet } from '../titleLine';
import { taskTrigger, tagTrigger } from './completionTriggers';
import { editorCompletionSource, type EditorCompletionConfig } from './editorCompletion';

const config: EditorCompletionConfig = {
  data: () => ({
    noteTitles: [
      { id: 'a', title: 'Plan', createdAt: Date.UTC(2026, 0, 5), updatedAt: 1 },
      { id: 'b', title: 'Plan', createdAt: Date.UTC(2026, 2, 7), updatedAt: 2 },
      { id: 'c', title: 'Project [draft]', createdAt: 0, updatedAt: 0 },
      { id: 'd', title: 'Ideas', createdAt: 0, updatedAt: 0 },
      { id: 'e', title: null, createdAt: 0, updatedAt: 0 },
    ],
    tags: [
      { id: 't1', name: 'Идеи' },
      { id: 't2', name: 'work' },
      { id: 't3', name: '2026' },
    ],
    linkTargets: new Map(),
  }),
  applyTag: () => {},
  pickHomonym: () => {},
  createTask: () => {},
  tasksEnabled: () => true,
  createTag: () => {},
  createTaskLabel: () => 'Create task',
  createTagLabel: () => 'Create tag',
  language: () => 'ru',
};

/** The completion asked at the end of `doc` (or at the `|` mark). */
function complete(doc: string, overrides: Partial<EditorCompletionConfig> = {}): CompletionResult | null {
  const caret = doc.indexOf('|');
  const text = caret < 0 ? doc : doc.replace('|', '');
  const state = EditorState.create({ doc: text, extensions: [titleLineFacet.of(true), editorMarkdownLanguage()] });
  finishParse(state);
  const pos = caret < 0 ? text.length : caret;
  const result = editorCompletionSource({ ...config, ...overrides })(new CompletionContext(state, pos, false));
  return result instanceof Promise ? null : result;
}

const labels = (result: CompletionResult | null) => result?.options.map((o: Completion) => [o.label, o.type, o.detail ?? null]) ?? null;

describe('editor completion', () => {
  it('offers note titles after an open [[, homonyms with their creation date', () => {
    const result = complete('Title\nsee [[pl');
    expect(result?.from).toBe('Title\nsee [['.length);
    expect(labels(result)).toEqual([
      ['Plan', 'note', '05.01.2026'],
      ['Plan', 'note', '07.03.2026'],
    ]);
    // In the English interface the dates are English ones.
    expect(labels(complete('Title\nsee [[pl', { language: () => 'en' }))?.map((l) => l[2])).toEqual(['5 Jan 2026', '7 Mar 2026']);
    // Titles with brackets are never offered; an empty query lists the rest.
    expect(labels(complete('T\n[['))?.map((l) => l[0])).toEqual(['Plan', 'Plan', 'Ideas']);
  });

  it('offers tags, and to create the typed one unless it exists or is only digits', () => {
    expect(labels(complete('T\n#ИД'))).toEqual([
      ['Идеи', 'tag', null],
      ['Create tag «ИД»', 'tag kelpa-action', null],
    ]);
    expect(labels(complete('T\n#идеи'))).toEqual([['Идеи', 'tag', null]]);
    expect(labels(complete('T\nnote #"new idea'))).toEqual([['Create tag «new idea»', 'tag kelpa-action', null]]);
    expect(labels(complete('T\n#wor'))).toEqual([
      ['work', 'tag', null],
      ['Create tag «wor»', 'tag kelpa-action', null],
    ]);
    expect(labels(complete('T\n#WORK'))).toEqual([['work', 'tag', null]]);
    expect(labels(complete('T\n#20'))).toEqual([['2026', 'tag', null]]);
    expect(complete('T\n#12')).toBeNull();
  });

  it('falls back to tags when no title matches the link query', () => {
    expect(labels(complete('T\n#wo [[zzz'))).toBeNull();
    expect(labels(complete('T\n[[zz #wo'))?.[0]?.[0]).toBe('work');
  });

  it('offers a task for an @ mention, also on the title line, only when tasks are on', () => {
    expect(labels(complete('T\n@buy milk'))).toEqual([['Create task «buy milk»', 'task kelpa-action', null]]);
    expect(labels(complete('Call @"Anna" later'))).toEqual([['Create task «Anna»', 'task kelpa-action', null]]);
    expect(complete('T\nmail@example')).toBeNull();
    expect(complete('T\n@   ')).toBeNull();
    expect(complete('T\n@buy', { tasksEnabled: () => false })).toBeNull();
  });

  it('offers nothing on the title line for links and tags, nor inside code', () => {
    expect(complete('[[Pl')).toBeNull();
    expect(complete('#wo')).toBeNull();
    expect(complete('T\n`[[Pl|`')).toBeNull();
    expect(complete('T\n```\n#wo')).toBeNull();
  });

  it('reads the trigger texts', () => {
    expect(tagTrigger("x #'two words' tail")).toBeNull();
    expect(tagTrigger("x #'two words'")).toEqual({ from: 2, query: 'two words' });
    expect(taskTrigger('@"open quote')).toBeNull();
    expect(taskTrigger("say @'hi' there")).toEqual({ from: 4, text: 'hi' });
  });
});
