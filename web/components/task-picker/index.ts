// The popup that attaches tasks to a note: find one by its title, or create it.
export { AttachToNotePicker } from './AttachToNotePicker';
export type { AttachPick, AttachPickerTarget } from './AttachToNotePicker';
export { applyAttachPick } from './applyAttachPick';
