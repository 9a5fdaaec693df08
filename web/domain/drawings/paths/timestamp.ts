// The local-time stamp that titles new drawings and names capture frames.

import { defaultDrawingTitle } from '../records';

/** `YYYY-MM-DD_HH-MM-SS` in local time. */
export function formatDrawingTimestamp(date: Date): string {
  return defaultDrawingTitle(date.getTime());
}
