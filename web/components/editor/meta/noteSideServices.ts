// What the note panel needs of tags and tasks: the tag list, the note's tags and tasks, and the
// writes its meta row, completion and tasks pane make. A page that runs the tags and tasks stores
// provides them through `NoteSideServicesContext`; without one the panel works over the
// repositories directly.

import { createContext } from 'react';
import { onTagsChanged } from '../../../domain/db/changeEvents';
import { onCommittedChanges } from '../../../domain/db/transaction';
import { ENTITY_TAGS } from '../../../domain/links/linkTables';
import type { PlatformAdapter } from '../../../platform/adapter/types';
import { findTagNameCollision, insertTag, listLinkedTags, listTags, tagLinkChanges, writeEntityTagLinks } from '../../../feature/tags';
import { createTask, listTasks, toggleTask } from '../../../feature/tasks-domain';

export interface SideTag {
  readonly id: string;
  readonly name: string;
}

export interface NoteTask {
  readonly id: string;
  readonly text: string;
  readonly isDone: boolean;
}

export interface NoteSideServices {
  /** Every live tag (the tags management list). */
  listTags(): Promise<readonly SideTag[]>;
  listNoteTags(noteId: string): Promise<readonly SideTag[]>;
  assignTag(noteId: string, tagId: string): Promise<void>;
  removeTag(noteId: string, tagId: string): Promise<void>;
  /** The live tag with that name in any letter case, or a new one. */
  findOrCreateTag(name: string): Promise<SideTag>;
  /** The note's tasks outside the trash. */
  listNoteTasks(noteId: string): Promise<readonly NoteTask[]>;
  createTask(noteId: string, text: string): Promise<void>;
  toggleTask(taskId: string): Promise<void>;
  /** Calls `handler` after tags changed in this page or another window; answers the remover. */
  onTagsChanged(handler: () => void): () => void;
}

const sideTag = (tag: { id: string; name: string }): SideTag => ({ id: tag.id, name: tag.name });

export function repositoryNoteSideServices(adapter: PlatformAdapter, deviceId: string): NoteSideServices {
  return {
    listTags: async () => (await listTags(adapter)).map(sideTag),
    listNoteTags: async (noteId) => (await listLinkedTags(adapter, ENTITY_TAGS, noteId)).map(sideTag),
    assignTag: (noteId, tagId) => writeEntityTagLinks(adapter, deviceId, tagLinkChanges([noteId], tagId, true)),
    removeTag: (noteId, tagId) => writeEntityTagLinks(adapter, deviceId, tagLinkChanges([noteId], tagId, false)),
    async findOrCreateTag(name) {
      const existing = await findTagNameCollision(adapter, name.trim());
      return sideTag(existing ?? (await insertTag(adapter, deviceId, name)));
    },
    listNoteTasks: async (noteId) =>
      (await listTasks(adapter, { noteId }))
        .filter((task) => !task.isDeleted)
        .map((task) => ({ id: task.id, text: task.text, isDone: task.isDone })),
    createTask: async (noteId, text) => {
      await createTask(adapter, deviceId, { noteId, text });
    },
    toggleTask: (taskId) => toggleTask(adapter, deviceId, taskId),
    onTagsChanged(handler) {
      const offHere = onCommittedChanges(adapter, (changes) => {
        if (changes.tagsChanged === true) handler();
      });
      const offElsewhere = onTagsChanged(adapter, () => handler());
      return () => {
        offHere();
        offElsewhere();
      };
    },
  };
}

export const NoteSideServicesContext = createContext<NoteSideServices | null>(null);
