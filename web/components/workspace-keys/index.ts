// The window-level shortcuts of the workspace.
export { useWorkspaceShortcuts } from './useWorkspaceShortcuts';
export type { WorkspaceShortcutActions } from './useWorkspaceShortcuts';
