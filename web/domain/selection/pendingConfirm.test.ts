import { expect, it } from 'vitest';
import { canDismiss, pendingConfirmStep, PENDING_CONFIRM_IDLE, type PendingConfirmEvent, type PendingConfirmState } from './pendingConfirm';

const run = (events: PendingConfirmEvent[], from: PendingConfirmState = PENDING_CONFIRM_IDLE) => events.reduce(pendingConfirmStep, from);

it.each([
  ['confirm and succeed', ['start', 'succeed'], { pending: false, failed: false }],
  ['confirm and fail: stays open with the failure', ['start', 'fail'], { pending: false, failed: true }],
  ['retry after a failure clears it while running', ['start', 'fail', 'start'], { pending: true, failed: false }],
  ['a second confirm while running changes nothing', ['start', 'start'], { pending: true, failed: false }],
  ['reset clears the failure', ['start', 'fail', 'reset'], { pending: false, failed: false }],
  ['reset while running is ignored', ['start', 'fail', 'start', 'reset'], { pending: true, failed: false }],
] as const)('%s', (_name, events, expected) => {
  expect(run([...events])).toEqual(expected);
});

it('the dialog refuses to be dismissed only while the operation runs', () => {
  expect(canDismiss(run(['start']))).toBe(false);
  expect(canDismiss(run(['start', 'fail']))).toBe(true);
  expect(canDismiss(PENDING_CONFIRM_IDLE)).toBe(true);
});
