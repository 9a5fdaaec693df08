// The boot step of the tags store, in the main window and in note windows: the store, and the note
// panel's tag services over it.

import { createElement } from 'react';
import { NoteSideServicesContext, repositoryNoteSideServices, tagsStoreSideServices } from '../../components/editor';
import { createTagsStore, TagsStoreProvider } from '../../stores/tags-store';
import type { MountedStore, StoreStepContext } from './bootTypes';

export async function createTagsStoreStep({ adapter, deviceId }: StoreStepContext): Promise<readonly MountedStore[]> {
  const store = createTagsStore(adapter, deviceId);
  const side = tagsStoreSideServices(store, repositoryNoteSideServices(adapter, deviceId));
  return [
    {
      name: 'tags',
      wrap: (children) =>
        createElement(TagsStoreProvider, { store }, createElement(NoteSideServicesContext.Provider, { value: side }, children)),
    },
  ];
}
