export { CommandBlock } from './CommandBlock';
export { detailShown, failureCopyText, messageOf } from './copyText';
export type { CommandBlockSpec, FailureAction, FailureRequest } from './copyText';
export { reportFailure, showFailureNotification } from './failureNotification';
export type { TranslateFunction } from './failureNotification';
export { COPIED_FOR_MS, useCopyToClipboard } from './useCopyToClipboard';
