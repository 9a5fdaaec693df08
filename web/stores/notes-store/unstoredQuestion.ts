// The question put to the user before a close would drop texts that are not stored (the disk or
// the folder refused their writes): a window that closes, a panel or a tab. One question at a
// time per page; it is asked anew for each close and never answered by an earlier one. While it is
// open its texts are written again every second (one write of a text at a time), and once every
// one it asks about is stored the question goes by itself and the close goes on ("stored").
//
// An answer acts on nothing: "discard" is the user's consent, and the texts are dropped
// (`dropUnstoredTexts`) only by the close that asked, once every other question of that close
// said to go on as well. A close cancelled later leaves the texts waiting, written again by
// themselves and marked as not stored.

import { canonicalTitleForm } from '../../domain/markdown';
import { engineFailureKind } from '../../domain/database-health';
import { messageOf } from '../../platform/notifications';
import type { StoreCore } from './core';
import { retryUnstoredNow, textsNotStored, unstoredTextOf } from './saves';
import type { TextNotStored, UnstoredAnswer, UnstoredNote, UnstoredQuestionKind, UnstoredReason } from './types';

/** How often the texts a question waits on are written again while it is open. */
const QUESTION_RETRY_MS = 1000;

function reasonOf(error: unknown): UnstoredReason {
  switch (engineFailureKind(messageOf(error))) {
    case 'diskRefused':
      return 'diskRefused';
    case 'notWritable':
      return 'notWritable';
    case 'damaged':
    case 'notADatabase':
      return 'damaged';
    default:
      return 'other';
  }
}

/** The title of a text: its first line in the canonical form. */
function titleOfText(text: string): string {
  const end = text.indexOf('\n');
  return canonicalTitleForm(end < 0 ? text : text.slice(0, end));
}

function unstoredNote(core: StoreCore, id: string): UnstoredNote {
  const run = core.failedSaves.get(id);
  return {
    id,
    title: titleOfText(unstoredTextOf(core, id) ?? ''),
    reason: reasonOf(run?.lastError),
    detail: run === undefined ? '' : messageOf(run.lastError),
  };
}

export function unstoredTextsOf(core: StoreCore, ids: readonly string[]): string[] {
  const texts: string[] = [];
  for (const id of ids) {
    const text = unstoredTextOf(core, id);
    if (text !== null) texts.push(text);
  }
  return texts;
}

export function textsNotStoredWithTitles(core: StoreCore): TextNotStored[] {
  return textsNotStored(core).map(({ id, text }) => ({ id, title: titleOfText(text), text }));
}

export function askAboutUnstoredText(core: StoreCore, kind: UnstoredQuestionKind, only?: readonly string[]): Promise<UnstoredAnswer> {
  const ids = [...core.failedSaves.keys()].filter((id) => only === undefined || only.includes(id));
  if (ids.length === 0) return Promise.resolve('stored');
  if (core.question !== null) {
    console.warn('[notesStore] a question about texts not stored is open already; this close keeps its notes');
    return Promise.resolve('keep');
  }
  const id = ++core.questionsAsked;
  return new Promise<UnstoredAnswer>((resolve) => {
    const unsubscribe = core.subscribe(() => {
      if (core.question?.id === id && !ids.some((noteId) => core.failedSaves.has(noteId))) settle('stored');
    });
    // The user waits on these texts: they are tried again at a short pace, not the backing-off one.
    let retry = setTimeout(function again() {
      retryUnstoredNow(core, ids);
      retry = setTimeout(again, QUESTION_RETRY_MS);
    }, QUESTION_RETRY_MS);
    function settle(answer: UnstoredAnswer): void {
      if (core.question?.id !== id) return;
      core.question = null;
      clearTimeout(retry);
      unsubscribe();
      core.set({ unstoredQuestion: null });
      resolve(answer);
    }
    core.question = { id, ids, settle };
    core.set({ unstoredQuestion: { id, kind, notes: ids.map((noteId) => unstoredNote(core, noteId)) } });
  });
}

export function answerUnstoredQuestion(core: StoreCore, questionId: number, answer: 'keep' | 'discard'): void {
  if (core.question?.id === questionId) core.question.settle(answer);
}
