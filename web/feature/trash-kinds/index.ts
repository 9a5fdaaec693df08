export { purgeTrashSource } from './trashKinds';
export type { OtherTrashKind, TrashKindSource } from './trashKinds';
