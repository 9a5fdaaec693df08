// The popup that attaches tasks to a note: find one by its title, or create it.
export { AttachToNotePicker } from './AttachToNotePicker';
export type { AttachPick, AttachPickerTarget, AttachToNotePickerProps } from './AttachToNotePicker';
export { applyAttachPick, type AttachStores } from './applyAttachPick';
export { pickerPlacement, pointUnder, PICKER_HEIGHT, PICKER_WIDTH, type PickerPoint } from './pickerPlacement';
export { pickerItems, firstSelectable, stepSelectable, PICKER_LIMIT, type PickerItem, type PickerNote } from './pickerItems';
