// The many-windows warning: asked at most once per run of the program (for all windows together)
// when an opening would bring the satellite windows to 15 or more.

import { i18n } from '../../locales';
import { hasWarnedWindowCount, markWarnedWindowCount } from '../../platform/commands';
import { askConfirmation, type ConfirmQuestion } from './confirmDialog';
import { listOpenEntityWindows } from './hostWindows';

const WINDOW_COUNT_THRESHOLD = 15;

export interface WindowCountTexts {
  readonly title: string;
  readonly body: (count: number) => string;
  readonly confirm: string;
  readonly cancel: string;
}

export interface WindowCountDeps {
  readonly hasWarned: () => Promise<boolean>;
  readonly markWarned: () => Promise<void>;
  readonly countOpen: () => Promise<number>;
  readonly confirm: (question: ConfirmQuestion) => Promise<boolean>;
}

const hostWindowCountDeps: WindowCountDeps = {
  hasWarned: hasWarnedWindowCount,
  markWarned: markWarnedWindowCount,
  countOpen: async () => (await listOpenEntityWindows()).length,
  confirm: askConfirmation,
};

/** The texts of the window-count warning in the current language. */
export function windowCountTexts(): WindowCountTexts {
  return {
    title: i18n.t('windowCountWarning.title'),
    body: (count) => i18n.t('windowCountWarning.body', { count }),
    confirm: i18n.t('windowCountWarning.confirm'),
    cancel: i18n.t('windowCountWarning.cancel'),
  };
}

/** Whether `count` more windows may open. */
export async function confirmWindowCount(
  count: number,
  texts: WindowCountTexts = windowCountTexts(),
  deps: WindowCountDeps = hostWindowCountDeps,
): Promise<boolean> {
  if (await deps.hasWarned()) return true;
  const total = (await deps.countOpen()) + count;
  if (total < WINDOW_COUNT_THRESHOLD) return true;
  // Marked first: whatever the answer, the warning is not shown again in this run.
  await deps.markWarned();
  return deps.confirm({ title: texts.title, body: texts.body(total), confirm: texts.confirm, cancel: texts.cancel });
}
