import { useContext, useMemo } from 'react';
import { getDeviceId } from '../../../domain/device/deviceId';
import { usePlatformAdapter } from '../../../platform/adapter';
import { NoteSideServicesContext, repositoryNoteSideServices, type NoteSideServices } from './noteSideServices';

/** The page's tags and tasks services, or the repository-backed ones. */
export function useNoteSideServices(): NoteSideServices {
  const provided = useContext(NoteSideServicesContext);
  const adapter = usePlatformAdapter();
  return useMemo(() => provided ?? repositoryNoteSideServices(adapter, getDeviceId(adapter)), [provided, adapter]);
}
