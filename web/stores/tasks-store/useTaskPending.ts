// One delayed-commit controller per list (the Tasks page, each editor panel): its pending marks
// render, a failed commit shows the red failure notification, and it flushes when the list unmounts.

import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from 'react';
import { useTranslation } from 'react-i18next';
import { reportFailure } from '../../platform/notifications';
import type { TaskTimers } from './types';
import { createTaskPending, type TaskPendingController, type TaskPendingFailure, type TaskPendingKind } from './taskPending';

/** The console line and the notification title of a failed delayed commit, by kind. */
const TASK_PENDING_FAILURES: Readonly<Record<TaskPendingKind, { readonly tag: string; readonly titleKey: string }>> = {
  done: { tag: '[tasks] failed to set the done state of the tasks', titleKey: 'tasks.setDoneFailedTitle' },
  delete: { tag: '[tasks] failed to move the tasks to the trash', titleKey: 'tasks.trashFailedTitle' },
};

/** `timers`: the clock of the delay (tests move it by hand). */
export function useTaskPending(timers?: TaskTimers) {
  const { t } = useTranslation();
  // The notification speaks the current language.
  const translate = useRef(t);
  translate.current = t;
  const [controller] = useState<TaskPendingController>(() => {
    const onFailure: TaskPendingFailure = (kind, error) => {
      const { tag, titleKey } = TASK_PENDING_FAILURES[kind];
      reportFailure((key) => translate.current(key), tag, titleKey, error);
    };
    return createTaskPending(timers, onFailure);
  });
  useEffect(() => controller.attach(), [controller]);
  const pending = useSyncExternalStore(controller.subscribe, controller.pending, controller.pending);
  return useMemo(
    () => ({ pending, begin: controller.begin, cancelAll: controller.cancelAll, flushAll: controller.flushAll }),
    [pending, controller],
  );
}

export type TaskPendingApi = ReturnType<typeof useTaskPending>;
