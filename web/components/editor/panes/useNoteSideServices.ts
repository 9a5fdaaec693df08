import { useContext, useMemo } from 'react';
import { getDeviceId } from '../../../domain/device/deviceId';
import { usePlatformAdapter } from '../../../platform/adapter';
import { useOptionalTasksStoreApi } from '../../../stores/tasks-store';
import { NoteSideServicesContext, repositoryNoteSideServices, type NoteSideServices } from '../meta/noteSideServices';
import { tasksStoreSide } from './tasksStoreSide';

/** The page's tags and tasks services, or the repository-backed ones; tasks go through the page's tasks store when it has one. */
export function useNoteSideServices(): NoteSideServices {
  const provided = useContext(NoteSideServicesContext);
  const adapter = usePlatformAdapter();
  const tasksStore = useOptionalTasksStoreApi();
  return useMemo(() => {
    const side = provided ?? repositoryNoteSideServices(adapter, getDeviceId(adapter));
    return tasksStore === null ? side : { ...side, ...tasksStoreSide(tasksStore) };
  }, [provided, adapter, tasksStore]);
}
