// The page's single slot for questions about unsaved drawings. A question asked while another is
// shown or waiting is answered "cancel" at once; two dialogs stand at least 250 ms apart.

type DrawingPromptKind = 'close' | 'exit' | 'replace';
export type CloseAnswer = 'discard' | 'save' | 'cancel';
export type ExitAnswer = 'discard-all' | 'save-all' | 'cancel';
export type ReplaceAnswer = 'beside' | 'save-and-open' | 'discard-and-open' | 'cancel';

const ANSWERS: Readonly<Record<DrawingPromptKind, readonly string[]>> = {
  close: ['discard', 'save', 'cancel'],
  exit: ['discard-all', 'save-all', 'cancel'],
  replace: ['beside', 'save-and-open', 'discard-and-open', 'cancel'],
};

const PROMPT_GAP_MS = 250;

export interface DrawingPrompt {
  readonly id: number;
  readonly kind: DrawingPromptKind;
  readonly drawingIds: readonly string[];
  readonly saveOffered: boolean;
  readonly unsaveableIds: readonly string[];
}

interface DirtyDrawingPromptState {
  /** The prompt shown now, or null. */
  readonly prompt: DrawingPrompt | null;
}

export interface DirtyDrawingPrompt {
  getState(): DirtyDrawingPromptState;
  subscribe(listener: () => void): () => void;
  askClose(ids: readonly string[], options: { saveOffered: boolean }): Promise<CloseAnswer>;
  askExit(ids: readonly string[], options: { unsaveable: readonly string[] }): Promise<ExitAnswer>;
  askReplace(id: string, options: { saveOffered: boolean }): Promise<ReplaceAnswer>;
  /** Answers the shown prompt; ignored unless `promptId` is that prompt's. */
  answer(promptId: number, answer: string): void;
  /** Cancels the shown and the waiting prompt. */
  dismiss(): void;
}

interface Pending {
  readonly prompt: DrawingPrompt;
  readonly resolve: (answer: string) => void;
}

export interface PromptClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

const realClock: PromptClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => setTimeout(run, ms),
  clearTimeout: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
};

export function createDirtyDrawingPrompt(clock: PromptClock = realClock): DirtyDrawingPrompt {
  const listeners = new Set<() => void>();
  let state: DirtyDrawingPromptState = { prompt: null };
  let shown: Pending | null = null;
  let waiting: { pending: Pending; timer: unknown } | null = null;
  let lastClosedAt = Number.NEGATIVE_INFINITY;
  let counter = 0;

  const publish = () => {
    state = { prompt: shown?.prompt ?? null };
    for (const listener of [...listeners]) listener();
  };

  const show = (pending: Pending) => {
    shown = pending;
    publish();
  };

  function ask(kind: DrawingPromptKind, drawingIds: readonly string[], saveOffered: boolean, unsaveableIds: readonly string[]) {
    return new Promise<string>((resolve) => {
      if (shown !== null || waiting !== null) {
        console.warn('dirtyDrawingPrompt: вопрос поверх вопроса — слот один; новый отклонён как «отмена»', { kind, drawingIds });
        resolve('cancel');
        return;
      }
      counter += 1;
      const pending: Pending = {
        prompt: { id: counter, kind, drawingIds: [...drawingIds], saveOffered, unsaveableIds: [...unsaveableIds] },
        resolve,
      };
      const rest = lastClosedAt + PROMPT_GAP_MS - clock.now();
      if (rest <= 0) {
        show(pending);
        return;
      }
      const timer = clock.setTimeout(() => {
        if (waiting?.pending !== pending) return;
        waiting = null;
        show(pending);
      }, rest);
      waiting = { pending, timer };
    }).then((answer) => (ANSWERS[kind].includes(answer) ? answer : 'cancel'));
  }

  const closeShown = (answer: string) => {
    const current = shown;
    if (current === null) return;
    shown = null;
    lastClosedAt = clock.now();
    publish();
    current.resolve(answer);
  };

  return {
    getState: () => state,
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    askClose: (ids, { saveOffered }) => ask('close', ids, saveOffered, []) as Promise<CloseAnswer>,
    askExit: (ids, { unsaveable }) => ask('exit', ids, true, unsaveable) as Promise<ExitAnswer>,
    askReplace: (id, { saveOffered }) => ask('replace', [id], saveOffered, []) as Promise<ReplaceAnswer>,
    answer(promptId, answer) {
      if (shown === null || shown.prompt.id !== promptId) return;
      closeShown(answer);
    },
    dismiss() {
      if (waiting !== null) {
        clock.clearTimeout(waiting.timer);
        const { pending } = waiting;
        waiting = null;
        pending.resolve('cancel');
      }
      closeShown('cancel');
    },
  };
}
