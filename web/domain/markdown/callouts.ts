// Callout types: the type word of a callout head `[!word]` names one of these.

export type CalloutType =
  'note' | 'abstract' | 'info' | 'todo' | 'tip' | 'success' | 'question' | 'warning' | 'failure' | 'danger' | 'bug' | 'example' | 'quote';

export interface CalloutTypeInfo {
  type: CalloutType;
  /** Other type words that mean this type (lower case). */
  aliases: readonly string[];
  /** Code point of the symbol font's icon. */
  icon: number;
  /** Text key of the display name. */
  labelKey: string;
}

const callout = (type: CalloutType, icon: number, aliases: readonly string[] = []): CalloutTypeInfo => ({
  type,
  aliases,
  icon,
  labelKey: `editorFormat.callout.${type}`,
});

export const calloutTypes: readonly CalloutTypeInfo[] = [
  callout('note', 0xf097),
  callout('abstract', 0xf071, ['summary', 'tldr']),
  callout('info', 0xe88e),
  callout('todo', 0xf0be),
  callout('tip', 0xe90f, ['hint', 'important']),
  callout('success', 0xe668, ['check', 'done']),
  callout('question', 0xe8fd, ['help', 'faq']),
  callout('warning', 0xf083, ['caution', 'attention']),
  callout('failure', 0xe5cd, ['fail', 'missing']),
  callout('danger', 0xea0b, ['error']),
  callout('bug', 0xe868),
  callout('example', 0xe896),
  callout('quote', 0xe244, ['cite']),
];

const typeByWord = new Map<string, CalloutType>();
for (const info of calloutTypes) {
  typeByWord.set(info.type, info.type);
  for (const alias of info.aliases) typeByWord.set(alias, info.type);
}

/** Start of a callout head: `[!`, a type word of ASCII letters, `]`, optionally `+` or `-`. */
export const CALLOUT_HEAD_PATTERN = /^\[!([A-Za-z]+)\][+-]?/;

/**
 * Canonical callout type of a callout head text such as `[!WARNING]-`: the type word is matched
 * without regard to case, aliases map to their type, and any other word (or a text that is no
 * head at all) means `note`.
 */
export function calloutKindOf(text: string): CalloutType {
  const word = CALLOUT_HEAD_PATTERN.exec(text.trimStart())?.[1];
  return (word && typeByWord.get(word.toLowerCase())) || 'note';
}
