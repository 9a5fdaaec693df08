// The find panel's texts in the interface language.

import { EditorState, type Extension } from '@codemirror/state';

type Translate = (key: string) => string;

/** The find panel's own phrases mapped to the text resource. */
const FIND_PHRASE_KEYS: Readonly<Record<string, string>> = {
  Find: 'editorFind.find',
  Replace: 'editorFind.replace',
  next: 'editorFind.next',
  previous: 'editorFind.previous',
  all: 'editorFind.all',
  'match case': 'editorFind.matchCase',
  regexp: 'editorFind.regexp',
  'by word': 'editorFind.byWord',
  replace: 'editorFind.replaceButton',
  'replace all': 'editorFind.replaceAll',
  close: 'editorFind.close',
};

export function editorFindPhrases(t: Translate): Extension {
  return EditorState.phrases.of(Object.fromEntries(Object.entries(FIND_PHRASE_KEYS).map(([phrase, key]) => [phrase, t(key)])));
}
