// One delayed-commit controller per list (the Tasks page, each editor panel): its pending marks
// render, and it flushes when the list unmounts.

import { useEffect, useState, useSyncExternalStore } from 'react';
import { createTaskPending, type TaskPendingController } from './taskPending';

export function useTaskPending() {
  const [controller] = useState<TaskPendingController>(() => createTaskPending());
  useEffect(() => controller.attach(), [controller]);
  const pending = useSyncExternalStore(controller.subscribe, controller.pending, controller.pending);
  return { pending, begin: controller.begin, cancelAll: controller.cancelAll, flushAll: controller.flushAll };
}
