// In-editor completion: links to notes by title (with homonyms told apart by their creation date),
// tags (with an option that creates the typed one) and "@" task mentions that create a task.
// Everything answers from the data the panel holds: no query per key.

import { acceptCompletion, autocompletion, type Completion, type CompletionContext, type CompletionResult } from '@codemirror/autocomplete';
import { ensureSyntaxTree } from '@codemirror/language';
import { type EditorState, type Extension, Prec } from '@codemirror/state';
import { type EditorView, keymap } from '@codemirror/view';
import { dayDateText, type Language } from '../../../domain/notes-place';
import { titleLineFacet } from '../titleLine';
import type { LinkDataSource, LinkNoteTitle } from './linkData';
import { isDigitsOnly, linkTrigger, tagTrigger, taskTrigger } from './completionTriggers';
import { titleIndexOf } from '../../../domain/note-titles';

const CODE_NODES = new Set(['FencedCode', 'CodeBlock', 'InlineCode']);
const TREE_BUDGET_MS = 2000;
const ACTION = 'kelpa-action';

export interface EditorCompletionConfig {
  readonly data: LinkDataSource;
  readonly applyTag: (tagId: string) => void;
  readonly pickHomonym: (title: string, noteId: string) => void;
  readonly createTask: (text: string) => void;
  readonly tasksEnabled: () => boolean;
  readonly createTag: (name: string) => void;
  /** "Create task" and "Create tag" in the interface language. */
  readonly createTaskLabel: () => string;
  readonly createTagLabel: () => string;
  /** The interface language, for the dates shown beside shared titles. */
  readonly language: () => Language;
}

/** An option with its lead column: a plus on actions, a spacer beside actions. */
type KelpaCompletion = Completion & { readonly lead?: 'plus' | 'spacer' };

function insideCode(state: EditorState, pos: number): boolean | null {
  const tree = ensureSyntaxTree(state, pos, TREE_BUDGET_MS);
  if (tree === null) return null;
  for (const side of [-1, 1] as const) {
    for (let node: ReturnType<typeof tree.resolveInner> | null = tree.resolveInner(pos, side); node !== null; node = node.parent) {
      if (CODE_NODES.has(node.name)) return true;
    }
  }
  return false;
}

function onTitleLine(state: EditorState, pos: number): boolean {
  return state.facet(titleLineFacet) && pos <= state.doc.line(1).to;
}

function withLeads(options: KelpaCompletion[]): KelpaCompletion[] {
  if (!options.some((option) => option.type?.includes(ACTION) === true)) return options;
  return options.map((option) => ({ ...option, lead: option.type?.includes(ACTION) === true ? 'plus' : 'spacer' }));
}

export function editorCompletionSource(config: EditorCompletionConfig) {
  const dates = new Map<string, string>();
  const dateOf = (note: LinkNoteTitle) => {
    const key = `${config.language()}:${note.id}`;
    let text = dates.get(key);
    if (text === undefined) {
      text = dayDateText(note.createdAt, config.language());
      dates.set(key, text);
    }
    return text;
  };

  return (context: CompletionContext): CompletionResult | null => {
    const { state, pos } = context;
    const line = state.doc.lineAt(pos);
    const before = line.text.slice(0, pos - line.from);
    const title = onTitleLine(state, pos);
    // Most keys type plain text: without a trigger before the caret the tree is not consulted.
    const triggered =
      (!title && (linkTrigger(before) !== null || tagTrigger(before) !== null)) || (config.tasksEnabled() && taskTrigger(before) !== null);
    if (!triggered) return null;
    const code = insideCode(state, pos);
    if (code !== false) return null;

    const link = title ? null : linkTrigger(before);
    if (link !== null) {
      const index = titleIndexOf(config.data().noteTitles);
      const query = link.query.toLowerCase();
      const options: KelpaCompletion[] = [];
      for (const entry of index.linkable) {
        if (!entry.lower.includes(query)) continue;
        const shared = (index.countByTitle.get(entry.title) ?? 0) > 1;
        options.push({
          label: entry.title,
          type: 'note',
          ...(shared ? { detail: dateOf(entry.note) } : {}),
          apply: (view, _completion, from, to) => {
            const insert = `${entry.title}]]`;
            view.dispatch({ changes: { from, to, insert }, selection: { anchor: from + insert.length }, userEvent: 'input.complete' });
            if (shared) config.pickHomonym(entry.title, entry.note.id);
          },
        });
      }
      if (options.length > 0) return { from: line.from + link.from, options, filter: false };
    }

    const tag = title ? null : tagTrigger(before);
    if (tag !== null) {
      const from = line.from + tag.from;
      const query = tag.query.toLocaleLowerCase();
      const tags = config.data().tags;
      const erase = (view: EditorView) =>
        view.dispatch({ changes: { from, to: pos }, selection: { anchor: from }, userEvent: 'delete.complete' });
      const options: KelpaCompletion[] = tags
        .filter((t) => t.name.toLocaleLowerCase().includes(query))
        .map((t) => ({
          label: t.name,
          type: 'tag',
          apply: (view) => {
            erase(view);
            config.applyTag(t.id);
          },
        }));
      const exact = tags.some((t) => t.name.toLocaleLowerCase() === query);
      if (tag.query !== '' && !isDigitsOnly(tag.query) && !exact) {
        const name = tag.query;
        options.push({
          label: `${config.createTagLabel()} «${name}»`,
          type: `tag ${ACTION}`,
          apply: (view) => {
            erase(view);
            config.createTag(name);
          },
        });
      }
      return options.length === 0 ? null : { from, options: withLeads(options), filter: false };
    }

    const task = config.tasksEnabled() ? taskTrigger(before) : null;
    if (task !== null) {
      const from = line.from + task.from;
      const option: KelpaCompletion = {
        label: `${config.createTaskLabel()} «${task.text}»`,
        type: `task ${ACTION}`,
        apply: (view) => {
          view.dispatch({ changes: { from, to: pos }, selection: { anchor: from }, userEvent: 'delete.complete' });
          config.createTask(task.text);
        },
      };
      return { from, options: withLeads([option]), filter: false };
    }
    return null;
  };
}

function renderLead(completion: Completion): Node | null {
  const lead = (completion as KelpaCompletion).lead;
  if (lead === undefined) return null;
  const span = document.createElement('span');
  span.className = 'kelpa-completion-lead';
  span.setAttribute('aria-hidden', 'true');
  if (lead === 'plus') span.textContent = '+';
  return span;
}

/** The completion configuration of the note editor. */
export function editorCompletion(config: EditorCompletionConfig): Extension {
  return autocompletion({
    override: [editorCompletionSource(config)],
    // The source answers from memory in well under a millisecond: list at once, not 100 ms later.
    activateOnTypingDelay: 0,
    icons: false,
    addToOptions: [{ render: renderLead, position: 20 }],
    optionClass: (completion) => (completion.type?.includes(ACTION) === true ? 'kelpa-completion-action' : ''),
  });
}

/** Enter and Tab accept the selected option while the list is open. */
export const completionAcceptKeys: Extension = Prec.highest(
  keymap.of([
    { key: 'Enter', run: acceptCompletion },
    { key: 'Tab', run: acceptCompletion },
  ]),
);
